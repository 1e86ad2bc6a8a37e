/*
 * Holds the drawing settings as one plain struct and offers them through an interface. Getters
 * read the live copy, so a split change made without storing is seen by the next read; the setters
 * take a store flag for keeping a change.
 */
#ifndef QDRAWOPTIONS_H
#define QDRAWOPTIONS_H

#include "idrawoptions.h"
#include "qoptionsgroup.h"

struct QDrawData
{
    bool bSplitByDistance = true;
    bool bSplitByTime = true;
    float fRotationMinimum = 5.0f;
    float fMinimumLine = 5.0f;
    int nRecognitionDelay = 500; // ms
};

class QDrawOptions : public IDrawOptions, public QOptionsGroup<QDrawData>
{
public:
    explicit QDrawOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    bool setSplitOptions(const tagSplitOptions *split, bool store) override;
    bool isSplitByDistance() override { return m_live.bSplitByDistance; }
    bool isSplitByTime() override { return m_live.bSplitByTime; }
    bool setRotationMinimum(float degrees, bool store) override;
    float getRotationMinimum() override { return m_live.fRotationMinimum; }
    bool setMinimumLine(float value, bool store) override;
    float getMinimumLine() override { return m_live.fMinimumLine; }
    bool setRecognitionDelay(int ms, bool store) override;
    int getRecognitionDelay() override { return m_live.nRecognitionDelay; }

    QString sectionName() const override { return QStringLiteral("draw"); }

protected:
    // setSplitOptions commits by the same attribute names, so a split name changed here must
    // change there too.
    QList<Field> fields() const override;
};

#endif // QDRAWOPTIONS_H
