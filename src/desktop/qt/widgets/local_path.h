#pragma once

#include <QUrl>
#include <string>

namespace varnock {

// The file system's own bytes of a local file's URL. The path is taken from the URL's
// percent-encoded form, so that names which are not valid UTF-8 arrive unchanged.
std::string localPathOf(const QUrl& url);

} // namespace varnock
