#ifndef IGALLERYHOST_H
#define IGALLERYHOST_H

#include "idrawfacadehost.h"

class QResourcePreToolBox;
class QResourcePreTreeWidget;

// What the main window offers the gallery's side-panel views. They know the window only as a
// QWidget and find this with a cast; tests hand them a recording host.
class IGalleryHost : public virtual IDrawFacadeHost
{
public:
    // Around the gallery's modal dialogs: the floating tools step aside and come back.
    virtual void hideTheExtool() = 0;
    virtual void showTheExtool() = 0;
    // Files the drawing view's selected objects as a new resource of the current category.
    virtual void slotAddToGallery() = 0;
    // After a resource went onto the page: drawing mode and a refreshed tool bar.
    virtual void changeToCanDrawMode() = 0;
    virtual void updateToolBar() = 0;
    // The side panel's category tree and preview box; null before the panel is built.
    virtual QResourcePreTreeWidget *resourceTree() const = 0;
    virtual QResourcePreToolBox *resourceBox() const = 0;
};

#endif // IGALLERYHOST_H
