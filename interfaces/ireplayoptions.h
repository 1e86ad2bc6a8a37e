#ifndef IREPLAYOPTIONS_H
#define IREPLAYOPTIONS_H

// Replay speed: the delay between replay steps.
class IReplayOptions
{
public:
    virtual int getReplayDelay() = 0; // ms
    virtual bool setReplayDelay(int ms, bool store) = 0;

protected:
    ~IReplayOptions() = default;
};

#endif // IREPLAYOPTIONS_H
