// The courses (first cut: nothing drawn yet).
#include "race/courses.h"

namespace lapo {

void drawCourse(Game& /*game*/, int /*courseNo*/) {}

}  // namespace lapo
