/*
 * Puts the gallery's tree and tool box into a host widget and turns what they show into plain
 * values a test can compare. GalleryViews builds the views over a GalleryFolder; a test selects a
 * category found with item() and reads the box back with shown(). The host owns both views as
 * their parent widget and hands them out through its interface, so its pointers are set before
 * either view is initialised.
 */
#ifndef GALLERYVIEWS_H
#define GALLERYVIEWS_H

#include "galleryfixture.h"
#include "igalleryhost.h"
#include "qresourcepretoolbox.h"
#include "qresourcepretreewidget.h"
#include "qtoolboxlist.h"
#include "qtreewidgetitemcustom.h"
#include "whenshown.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// A main window as the gallery sees it: it records what the views ask of it and holds the
// side panel's tree and box.
class RecordingHost : public QWidget, public IGalleryHost
{
public:
    IDrawFacade *drawFacade() const override { return nullptr; }
    bool isHardToolBarLocked() const override { return locked; }
    void slotLockHardToolBar() override { locked = true; }
    void slotUnLockHardToolBar() override { locked = false; }
    void hideTheExtool() override { calls << "hide"; }
    void showTheExtool() override { calls << "show"; }
    void slotAddToGallery() override { calls << "add"; }
    void changeToCanDrawMode() override { calls << "draw"; }
    void updateToolBar() override { calls << "toolbar"; }
    QResourcePreTreeWidget *resourceTree() const override { return tree; }
    QResourcePreToolBox *resourceBox() const override { return box; }

    QStringList calls;
    QResourcePreTreeWidget *tree = nullptr;
    QResourcePreToolBox *box = nullptr;
    bool locked = false;
};

// The gallery views over a store in a temporary application folder, logged in as name.
struct GalleryViews
{
    // Index files must be written before this runs if the views are to start from them. The
    // members are declared user first, so the host and its views are destroyed while the user
    // still exists.
    GalleryViews(GalleryFolder &folder, const QString &name, bool admin) : user(name, admin)
    {
        host.resize(300, 700);
        host.tree = new QResourcePreTreeWidget(&host, folder.app());
        host.tree->setGeometry(0, 0, 300, 200);
        host.box = new QResourcePreToolBox(&host);
        host.box->setGeometry(0, 200, 300, 500);
        host.box->init(nullptr, &host);
        host.tree->init(&user, &host);
    }
    QResourcePreTreeWidget *tree() const { return host.tree; }
    QResourcePreToolBox *box() const { return host.box; }
    // Follows column 0 texts from a top-level item down: "bob/My Library" finds "bob", then its
    // child "My Library". The first match wins at each level, and a missing part gives null. The
    // cast relies on the tree holding only custom items.
    QTreeWidgetItemCustom *item(const QString &path) const
    {
        const QStringList parts = path.split('/');
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < host.tree->topLevelItemCount() && !found; ++i) {
            if (host.tree->topLevelItem(i)->text(0) == parts.first())
                found = host.tree->topLevelItem(i);
        }
        for (int p = 1; found && p < parts.size(); ++p) {
            QTreeWidgetItem *next = nullptr;
            for (int c = 0; c < found->childCount() && !next; ++c) {
                if (found->child(c)->text(0) == parts.at(p))
                    next = found->child(c);
            }
            found = next;
        }
        return static_cast<QTreeWidgetItemCustom *>(found);
    }
    // The captions the box shows, section by section, joined as "Image:a,b|Template:c".
    QString shown() const
    {
        // Indexed by section number, so the order must match the box's sections and there must be
        // a name for each of them.
        static const char *names[] = {"Image", "Template", "Sound", "Media", "Flash", "Teach"};
        QStringList sections;
        for (int s = 0; s < QResourcePreToolBox::SectionCount; ++s) {
            QToolBoxList *list = host.box->list(s);
            // Empty sections are left out, so a box without items gives an empty string.
            if (list->count() == 0)
                continue;
            QStringList captions;
            for (int r = 0; r < list->count(); ++r)
                captions << list->item(r)->text();
            sections << QString(names[s]) + ":" + captions.join(',');
        }
        return sections.join('|');
    }

    FakeUser user;
    RecordingHost host;
};

#endif // GALLERYVIEWS_H
