#ifndef TAGRESOURCEITEMS_H
#define TAGRESOURCEITEMS_H

#include <QImage>
#include <QSize>
#include <QString>

// One listed gallery item. The caller frees the record; the image is not freed with it but goes
// to whoever the caller hands it to.
struct tagResourceItems
{
    int type = 0;
    QString name;
    QSize size = QSize(200, 200);
    QString file;
    QString thumbnail;
    int bgp = 0;
    QImage *image = nullptr;
};

#endif // TAGRESOURCEITEMS_H
