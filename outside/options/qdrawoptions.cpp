/*
 * Passes on changes to the drawing settings and names the attributes and limits they are kept
 * under. setSplitOptions updates the live pair itself and commits on request, while the
 * single-value setters leave this to change.
 */
#include "qdrawoptions.h"

bool QDrawOptions::setSplitOptions(const tagSplitOptions *split, bool store)
{
    if (!split)
        return false;
    const tagSplitOptions copy = *split;
    m_live.bSplitByDistance = copy.bByDistance;
    m_live.bSplitByTime = copy.bByTime;
    // Without store the new pair is held in m_live only, and true means no more than that it was
    // taken.
    if (!store)
        return true;
    m_stored.bSplitByDistance = copy.bByDistance;
    m_stored.bSplitByTime = copy.bByTime;
    return commit(QOptionsChange::attributes({QStringLiteral("splitByDistance"), QStringLiteral("splitByTime")}));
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

QList<QDrawOptions::Field> QDrawOptions::fields() const
{
    // The rotation is given the range 0 to 360 and the delay 0 to 60000 ms; minimumLine has only a
    // lower bound, 0.
    return {{"splitByDistance", &QDrawData::bSplitByDistance}, {"splitByTime", &QDrawData::bSplitByTime},
        {"rotationMinimum", &QDrawData::fRotationMinimum, 0, 360}, {"minimumLine", &QDrawData::fMinimumLine, 0},
        {"recognitionDelay", &QDrawData::nRecognitionDelay, 0, 60000}};
}
