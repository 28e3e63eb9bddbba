#pragma once

#include "fake_decoder.h"
#include "search/image_catalog.h"
#include "search_harness.h"

#include <gtest/gtest.h>

namespace varnock {

// Outside an unnamed namespace, so that the catalogue's tests of every source file share it.
class CatalogTest : public ::testing::Test, protected testing::SearchHarness {
protected:
    ImageCatalog catalog = makeCatalog();

    ImageCatalog makeCatalog() {
        ImageCatalog result;
        result.stopFlag = &stop;
        result.context = &context;
        return result;
    }

    std::string jpeg(const std::string& relative, int width = 640, int height = 480) {
        return temp.writeFile(relative, testing::headerOnlyJpeg(width, height));
    }
};

} // namespace varnock
