#pragma once
// The transcript's file name: the folder, the date and time text, ".txt".
#include <string>
#include <string_view>

namespace transcript {

inline constexpr std::size_t kTranscriptNameLimit = 255;  // characters

// `folder` ends with its separator and is taken as it is. In `dateTime` every
// ":" becomes "." and every character that a Windows file name cannot hold
// (\ / * ? " < > | and control characters) becomes "-", on every system, so
// that a regional format such as "12/21/2009" still gives a writable name and
// the same settings give the same name everywhere. The whole name is then cut
// to its first 255 characters, counted as UTF-8 code points and never cut
// inside one, so the ".txt" ending can be lost when the folder is long.
// A `number` above 1 names a later run's file of the same second:
// " (2)", " (3)" ... before ".txt"; the cut then comes before it, so the
// number is never lost.
std::string transcriptFileName(std::string_view folder, std::string_view dateTime, int number = 1);

}  // namespace transcript
