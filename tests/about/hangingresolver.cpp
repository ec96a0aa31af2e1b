// Loaded into a program with LD_PRELOAD: a name server that never answers
// for names under ".invalid". Other names are looked up as usual.

#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>

extern "C" int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints,
                           struct addrinfo **res)
{
    const size_t length = node ? std::strlen(node) : 0;
    if (length >= 8 && std::strcmp(node + length - 8, ".invalid") == 0) {
        for (;;)
            pause();
    }
    using Lookup = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, res) : EAI_FAIL;
}
