#include "desktop/shared/viewer_window.h"

#include "texts/translation.h"

namespace varnock {

std::string viewerTitle() {
    return translated("画像表示");
}

} // namespace varnock
