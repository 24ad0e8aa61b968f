#pragma once
// The transcript's file name: the folder, the date and time text, ".txt".
#include <string>
#include <string_view>

namespace transcript {

// The longest file name the usual file systems take: 255 bytes on Linux's,
// 255 UTF-16 units on Windows' (never fewer than the name's UTF-8 bytes).
inline constexpr std::size_t kTranscriptNameLimit = 255;  // bytes of the name alone

// `folder` ends with its separator and is taken as it is, never cut. In
// `dateTime` every ":" becomes "." and every character that a Windows file
// name cannot hold (\ / * ? " < > | and control characters) becomes "-", on
// every system, so that a regional format such as "12/21/2009" still gives a
// writable name and the same settings give the same name everywhere.
// A `number` above 1 names a later run's file of the same second:
// " (2)", " (3)" ... before ".txt". A date and time text too long for a file
// name is cut, never inside a UTF-8 sequence, so that the name with its
// number and ".txt" fits kTranscriptNameLimit.
std::string transcriptFileName(std::string_view folder, std::string_view dateTime, int number = 1);

}  // namespace transcript
