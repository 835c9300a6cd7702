// Tables of sources with the dump (or error text) each must parse to.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "tree_dump.h"

namespace orlith::testing {

struct Case {
    const char* source;
    const char* expected;
};

inline void expect_dumps(std::span<const Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(parse_dump(c.source), c.expected) << "source: " << c.source;
}

}  // namespace orlith::testing
