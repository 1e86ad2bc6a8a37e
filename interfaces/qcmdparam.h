#ifndef QCMDPARAM_H
#define QCMDPARAM_H

#include <QString>

#include <cstdint>

// What every command receives at its start: the engine, the command and tool names, and one
// value that is either an int or a pointer. The command knows which of the two it reads.
class QCmdParam
{
public:
    explicit QCmdParam(void *owner) : m_pOwner(owner) { }
    QCmdParam(const QCmdParam &other) = default;
    QCmdParam &operator=(const QCmdParam &other) = default;
    ~QCmdParam() = default;

    void setIntValue(int value) { m_value.nValue = value; }
    int getIntValue() const { return m_value.nValue; }
    void setData(void *data) { m_value.pData = data; }
    void *getData() const { return m_value.pData; }

    void *m_pOwner; // the engine (IPelanor*)
    QString m_strType; // the command name the factory was asked for
    QString m_strSubType; // the tool's sub type, or the operation's detail

private:
    union {
        int nValue;
        void *pData;
        std::uint64_t nSlot;
    } m_value {};
};

#endif // QCMDPARAM_H
