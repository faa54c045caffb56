#include "addin/VellicorAddin.h"
#include "import/CellReaders.h"

namespace vellicor {

// Conditional formats are not evaluated yet: records carry the cell's own formatting.
void ReadConditions(CellRecord&, Dispatch&, Dispatch&, Dispatch&, CVellicorAddin&) {}

}  // namespace vellicor
