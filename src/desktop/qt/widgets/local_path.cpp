#include "desktop/qt/widgets/local_path.h"

namespace varnock {

std::string localPathOf(const QUrl& url) {
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return QByteArray::fromPercentEncoding(encoded).toStdString();
}

} // namespace varnock
