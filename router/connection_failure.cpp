/*
 * Words a failed connection attempt as one Czech sentence, and sorts a resolver's failure text
 * into an unknown name or another look-up failure. Both limits and the port in the sentences come
 * from the header's constants, so the text follows a change there.
 */
#include "router/connection_failure.h"

#include "router/host_lookup.h"

namespace router {

namespace {

// Whole seconds only: 10000 ms gives "10 s", while 1500 would read "1 s".
std::string seconds() { return std::to_string(kConnectTimeoutMs / 1000) + " s"; }

}  // namespace

std::string connectionFailureLine(ConnectionFailure failure, std::string_view detail) {
  switch (failure) {
    case ConnectionFailure::NoAddress:
      return "Adresa routeru není vyplněna.";
    case ConnectionFailure::Refused:
      return "Router spojení odmítl: na portu " + std::to_string(kTelnetPort) + " nic nenaslouchá.";
    case ConnectionFailure::NameNotFound:
      return "Název routeru nebyl nalezen.";
    case ConnectionFailure::LookupFailed:
      return "Název routeru se nepodařilo vyhledat (" + std::string(detail) + ").";
    case ConnectionFailure::LookupTimedOut:
      return "Název routeru se nepodařilo vyhledat do " + seconds() + ".";
    case ConnectionFailure::NoAnswer:
      return "Router neodpověděl do " + seconds() + ".";
    case ConnectionFailure::AlreadyConnected:
      return "Spojení s routerem už je navázáno.";
    case ConnectionFailure::Other:
      break;
  }
  // Other leaves the switch for this line; having no default label lets a compiler warn when a new
  // enumerator is left out.
  return "Spojení se nepodařilo (" + std::string(detail) + ").";
}

ConnectionFailure lookupFailure(std::string_view resolverText) {
  // The whole text must match exactly, so both lookUpHost versions return this same constant for
  // an unknown name.
  return resolverText == kHostNotFound ? ConnectionFailure::NameNotFound
                                       : ConnectionFailure::LookupFailed;
}

}  // namespace router
