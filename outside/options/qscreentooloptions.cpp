/*
 * Passes each screen tool setting, with the member it belongs to, to change() of the options
 * group, and lists in fields() how the members are named and bounded in the options file.
 */
#include "qscreentooloptions.h"

bool QScreenToolOptions::setFlareSize(int size, bool store)
{
    return change(&QScreenToolData::nFlareSize, size, store);
}

bool QScreenToolOptions::setFlareShape(int shape, bool store)
{
    return change(&QScreenToolData::nFlareShape, shape, store);
}

bool QScreenToolOptions::setFlareTransparency(float opacity, bool store)
{
    return change(&QScreenToolData::fFlareTransparency, opacity, store);
}

bool QScreenToolOptions::setScreenCapture(bool on, bool store)
{
    return change(&QScreenToolData::bScreenCapture, on, store);
}

bool QScreenToolOptions::setPopKeyboardOnSave(bool on, bool store)
{
    return change(&QScreenToolData::bPopKeyboardOnSave, on, store);
}

void QScreenToolOptions::getShadePicture(QStringList &list)
{
    // Appends one entry even when no picture is set; it is then an empty string.
    list.append(m_live.strShadePicture);
}

bool QScreenToolOptions::setShadePicture(const QStringList &list, bool store)
{
    // value(0) gives an empty string for an empty list, which clears the picture; entries after
    // the first are ignored.
    return change(&QScreenToolData::strShadePicture, list.value(0), store);
}

// The two numbers bound a numeric value; flags and text carry none.
QList<QScreenToolOptions::Field> QScreenToolOptions::fields() const
{
    return {{"flareSize", &QScreenToolData::nFlareSize, 0, 10000}, {"flareShape", &QScreenToolData::nFlareShape, 0, 3},
        {"flareTransparency", &QScreenToolData::fFlareTransparency, 0, 1},
        {"screenCapture", &QScreenToolData::bScreenCapture},
        {"popKeyboardOnSave", &QScreenToolData::bPopKeyboardOnSave},
        {"shadePicture", &QScreenToolData::strShadePicture}};
}
