#pragma once
#include "tests/support/test_content.h"

namespace render_test {
using testing_support::TestContent;
}  // namespace render_test
