#pragma once

// The loaded Dunmere.so's interfaces for a test, the libraries freed after it.

#include "DunmereIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "VeyHTMLParserIntf.h"

#include <gtest/gtest.h>

class TDunmereTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        GetHTMLTask(task_);
        ASSERT_TRUE(task_);
    }
    void TearDown() override {
        task_ = nullptr;
        FreeServiceLibraries();
    }

    IPtr<IDunmere> task_;
};

// The parser fetches its pages through Brackel.
class TDunmereParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        GetHTMLParser(parser_);
        ASSERT_TRUE(parser_);
    }
    void TearDown() override {
        parser_ = nullptr;
        FreeServiceLibraries();
    }

    IPtr<IVeyHTMLParser> parser_;
};
