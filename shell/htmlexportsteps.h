#ifndef HTMLEXPORTSTEPS_H
#define HTMLEXPORTSTEPS_H

#include <functional>

// Tests look at what an HTML export leaves between its moves into place, as a kill there would
// leave it: called once the export is staged (0), after the earlier pictures went aside (1), the
// new pictures in (2) and the new page in (3).
namespace HtmlExportSteps {
extern std::function<void(int)> afterMove;
} // namespace HtmlExportSteps

#endif // HTMLEXPORTSTEPS_H
