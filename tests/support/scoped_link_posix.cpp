#include "scoped_link.h"

#include <unistd.h>

namespace varnock::testing {

ScopedLink::ScopedLink(const std::string& target, const std::string& link, LinkKind kind)
    : m_link(link), m_kind(kind) {
    // Whether it exists is for the caller to look.
    [[maybe_unused]] const int made = symlink(target.c_str(), link.c_str());
}

ScopedLink::~ScopedLink() {
    unlink(m_link.c_str());
}

} // namespace varnock::testing
