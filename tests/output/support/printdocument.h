#ifndef PRINTDOCUMENT_H
#define PRINTDOCUMENT_H

// A real document for the printing tests: the drawing core loaded from the private application
// folder with the real plug-ins, logged in as Guest, holding pages of chosen sizes and
// background colours.

#include "idrawdoc.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "qdrawdoc.h"
#include "qdrawfacade.h"
#include "qmodulelibrary.h"
#include "qpelanor.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QWidget>

class PrintDocument
{
public:
    // The plug-ins the private application folder needs.
    static QStringList plugins() { return {"Pelanor", "Sombrix", "Folvane", "Packrell", "Options", "Verrick"}; }

    ~PrintDocument() { close(); }

    bool open(QString *error)
    {
        if (!m_library.load()) {
            *error = m_library.errorString();
            return false;
        }
        const auto entry = m_library.entryPoint<DrawFacadeGetInterface>();
        facade = entry ? entry() : nullptr;
        if (!facade || !facade->initialize()) {
            *error = QStringLiteral("the drawing facade did not initialise");
            return false;
        }
        if (facade->load("Guest", "") != 0) {
            *error = QStringLiteral("Guest could not log in");
            return false;
        }
        view = new QWidget;
        observer = new QWidget;
        facade->setViewWidget(view);
        facade->setPageObserver(observer);
        return true;
    }

    void close()
    {
        if (facade) {
            facade->release();
            delete static_cast<QDrawFacade *>(facade);
            facade = nullptr;
        }
        delete view;
        view = nullptr;
        delete observer;
        observer = nullptr;
    }

    QDrawDoc *doc() const
    {
        return static_cast<QDrawDoc *>(static_cast<QDrawFacade *>(facade)->engine()->getDrawDoc());
    }

    // A new document whose pages have the given background colours, all of one size.
    bool makePages(const QList<QColor> &colours, QSize size = QSize(800, 600))
    {
        facade->newFile(size);
        if (facade->getPagesCount() != 1)
            return false;
        for (int i = 1; i < colours.size(); ++i)
            doc()->insertPage(i, size);
        const QList<IDrawPage *> &pages = facade->getPagesList();
        if (pages.size() != colours.size())
            return false;
        for (int i = 0; i < colours.size(); ++i)
            pages.at(i)->setBgColor(colours.at(i));
        return true;
    }

    bool save(const QString &path) { return doc()->saveFile(path, true); }

    IDrawFacade *facade = nullptr;
    QWidget *view = nullptr;
    QWidget *observer = nullptr;

private:
    QModuleLibrary m_library {QStringLiteral("Pelanor")};
};

#endif // PRINTDOCUMENT_H
