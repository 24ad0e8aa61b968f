#pragma once
// The line an unattended run adds on standard error when it fails, after
// the message the window would show: the host and the socket's own reason,
// or the last line the router sent, so that a scheduler's log says why.
#include <functional>
#include <string>
#include <string_view>

namespace cmdline {

using DetailSink = std::function<void(const std::string& line)>;

// Writes the line and a line break to standard error.
void printDetail(const std::string& line);

// "Ostrel_CDMA: HOST: REASON". The host in the system's encoding.
std::string connectionFailureDetail(std::string_view host, std::string_view reason);

// "Ostrel_CDMA: HOST sent last: "LINE"", control bytes shown as \xNN and
// every occurrence of `password` as "***", so that a router echoing it
// never puts it in a log.
std::string routerLineDetail(std::string_view host, std::string_view line,
                             std::string_view password);

}  // namespace cmdline
