#include "qscreentooloptions.h"

#include "qoptionsxml.h"

using namespace OptionsXml;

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
    list.append(m_live.strShadePicture);
}

bool QScreenToolOptions::setShadePicture(const QStringList &list, bool store)
{
    return change(&QScreenToolData::strShadePicture, list.value(0), store);
}

void QScreenToolOptions::readData(const QDomElement &section, QScreenToolData &d) const
{
    d.nFlareSize = readInt(section, QStringLiteral("flareSize"), d.nFlareSize);
    d.nFlareShape = readInt(section, QStringLiteral("flareShape"), d.nFlareShape);
    d.fFlareTransparency = readFloat(section, QStringLiteral("flareTransparency"), d.fFlareTransparency);
    d.bScreenCapture = readBool(section, QStringLiteral("screenCapture"), d.bScreenCapture);
    d.bPopKeyboardOnSave = readBool(section, QStringLiteral("popKeyboardOnSave"), d.bPopKeyboardOnSave);
    d.strShadePicture = readText(section, QStringLiteral("shadePicture"), d.strShadePicture);
}

void QScreenToolOptions::writeData(QDomElement &section, const QScreenToolData &d) const
{
    setInt(section, QStringLiteral("flareSize"), d.nFlareSize);
    setInt(section, QStringLiteral("flareShape"), d.nFlareShape);
    setFloat(section, QStringLiteral("flareTransparency"), d.fFlareTransparency);
    setBool(section, QStringLiteral("screenCapture"), d.bScreenCapture);
    setBool(section, QStringLiteral("popKeyboardOnSave"), d.bPopKeyboardOnSave);
    setText(section, QStringLiteral("shadePicture"), d.strShadePicture);
}
