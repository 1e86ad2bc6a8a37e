#include "qdrawoptions.h"

#include "qoptionsxml.h"

using namespace OptionsXml;

bool QDrawOptions::setSplitOptions(const tagSplitOptions *split, bool store)
{
    if (!split)
        return false;
    const tagSplitOptions copy = *split;
    m_live.bSplitByDistance = copy.bByDistance;
    m_live.bSplitByTime = copy.bByTime;
    if (!store)
        return true;
    m_stored.bSplitByDistance = copy.bByDistance;
    m_stored.bSplitByTime = copy.bByTime;
    return m_pFile->commit();
}

bool QDrawOptions::setRotationMinimum(float degrees, bool store)
{
    return change(&QDrawData::fRotationMinimum, degrees, store);
}

bool QDrawOptions::setMinimumLine(float value, bool store)
{
    return change(&QDrawData::fMinimumLine, value, store);
}

bool QDrawOptions::setRecognitionDelay(int ms, bool store)
{
    return change(&QDrawData::nRecognitionDelay, ms, store);
}

void QDrawOptions::readData(const QDomElement &section, QDrawData &d) const
{
    d.bSplitByDistance = readBool(section, QStringLiteral("splitByDistance"), d.bSplitByDistance);
    d.bSplitByTime = readBool(section, QStringLiteral("splitByTime"), d.bSplitByTime);
    d.fRotationMinimum = readFloat(section, QStringLiteral("rotationMinimum"), d.fRotationMinimum);
    d.fMinimumLine = readFloat(section, QStringLiteral("minimumLine"), d.fMinimumLine);
    d.nRecognitionDelay = readInt(section, QStringLiteral("recognitionDelay"), d.nRecognitionDelay);
}

void QDrawOptions::writeData(QDomElement &section, const QDrawData &d) const
{
    setBool(section, QStringLiteral("splitByDistance"), d.bSplitByDistance);
    setBool(section, QStringLiteral("splitByTime"), d.bSplitByTime);
    setFloat(section, QStringLiteral("rotationMinimum"), d.fRotationMinimum);
    setFloat(section, QStringLiteral("minimumLine"), d.fMinimumLine);
    setInt(section, QStringLiteral("recognitionDelay"), d.nRecognitionDelay);
}
