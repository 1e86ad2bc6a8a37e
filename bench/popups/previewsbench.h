#ifndef PREVIEWSBENCH_H
#define PREVIEWSBENCH_H

#include "ioptionsmgr.h"

// The options manager the preview benchmarks read, logged in; set by main.
extern IOptionsMgr *g_previewOptions;

// Three stamp presets naming handwritten pages of 2,000 x 2,000 pixels in the user's folder.
// The presets change for this run only; the pictures are removed again by removePreviewPictures.
bool preparePreviewPresets(IOptionsMgr *manager);
void removePreviewPictures(IOptionsMgr *manager);

#endif // PREVIEWSBENCH_H
