#pragma once
// The line an unattended run adds on standard error when it fails, after
// the message the window would show: the host and the socket's own reason,
// or the last line the router sent, so that a scheduler's log says why.
#include <functional>
#include <string>
#include <string_view>

#include "router/last_line.h"

namespace cmdline {

using DetailSink = std::function<void(const std::string& line)>;

// Writes the line to standard error, after the program's name.
void printDetail(const std::string& line);

// "HOST: REASON", both UTF-8.
std::string connectionFailureDetail(std::string_view host, std::string_view reason);

// "HOST naposledy poslal: "LINE"" ("HOST neposlal žádný text" when it sent
// none), so that a router echoing the
// password never puts it in a log: every occurrence of `password` in the
// line, and a part of one cut off at its held start or still to come at its
// unfinished end, becomes "***" before the line is cut to its last
// LastLine::kMaxKept bytes; control bytes, C1 ones too, show as \xNN.
std::string routerLineDetail(std::string_view host, const router::LastLine& line,
                             std::string_view password);

}  // namespace cmdline
