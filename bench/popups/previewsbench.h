#ifndef PREVIEWSBENCH_H
#define PREVIEWSBENCH_H

#include "ioptionsmgr.h"

class QDrawPopu;

// The options manager the preview benchmarks read, logged in, and the palette's draw panel,
// whose sub-panels are repainted; set by main.
extern IOptionsMgr *g_previewOptions;
extern QDrawPopu *g_previewDraw;

// Three stamp presets naming handwritten pages of 2,000 x 2,000 pixels in the user's folder.
// The presets change for this run only; the pictures are removed again by removePreviewPictures.
bool preparePreviewPresets(IOptionsMgr *manager);
void removePreviewPictures(IOptionsMgr *manager);

#endif // PREVIEWSBENCH_H
