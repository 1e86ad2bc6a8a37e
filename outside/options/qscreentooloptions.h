/*
 * Holds the screen tool settings in one plain struct and offers them through the interface.
 * Getters read the live copy, setters pass the new value and the store flag on to change(), and
 * sectionName() and fields() describe where and under which names the values are kept in the file.
 */
#ifndef QSCREENTOOLOPTIONS_H
#define QSCREENTOOLOPTIONS_H

#include "iscreentooloptions.h"
#include "qoptionsgroup.h"

// A number's initial value must lie within its range in fields(), as 100 does in 0 to 10000.
struct QScreenToolData
{
    int nFlareSize = 100;
    int nFlareShape = 0; // ellipse
    float fFlareTransparency = 1.0f;
    bool bScreenCapture = false;
    bool bPopKeyboardOnSave = true;
    QString strShadePicture; // "Image/Shade/" + file name, or empty
};

class QScreenToolOptions : public IScreenToolOptions, public QOptionsGroup<QScreenToolData>
{
public:
    explicit QScreenToolOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    int getFlareSize() override { return m_live.nFlareSize; }
    bool setFlareSize(int size, bool store) override;
    int getFlareShape() override { return m_live.nFlareShape; }
    bool setFlareShape(int shape, bool store) override;
    float getFlareTransparency() override { return m_live.fFlareTransparency; }
    bool setFlareTransparency(float opacity, bool store) override;
    bool isScreenCapture() override { return m_live.bScreenCapture; }
    bool setScreenCapture(bool on, bool store) override;
    bool isPopKeyboardOnSave() override { return m_live.bPopKeyboardOnSave; }
    bool setPopKeyboardOnSave(bool on, bool store) override;
    void getShadePicture(QStringList &list) override;
    bool setShadePicture(const QStringList &list, bool store) override;

    QString sectionName() const override { return QStringLiteral("screenTools"); }

protected:
    QList<Field> fields() const override;
};

#endif // QSCREENTOOLOPTIONS_H
