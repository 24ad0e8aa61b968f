/*
 * Asks the shared askResolver, mapping EAI_NONAME to the constant that lookupFailure recognises
 * and other codes to gai_strerror's words.
 */
#include <netdb.h>
#include <sys/socket.h>

#include <string>

#include "router/host_lookup.h"
#include "router/resolver_answer.h"

namespace router {

HostAddresses lookUpHost(const std::string& name) {
  return askResolver(name, [](int code) -> std::string {
    return code == EAI_NONAME ? kHostNotFound : gai_strerror(code);
  });
}

}  // namespace router
