#ifndef REPLAYSPEED_H
#define REPLAYSPEED_H

// The six replay speeds both replay dialogs offer: the combo box index and the engine's delay
// between replay steps in milliseconds.
namespace ReplaySpeed {

inline int delayOf(int index)
{
    static const int delays[] = {64, 40, 32, 16, 8, 4};
    return index >= 0 && index < 6 ? delays[index] : 32;
}

inline int indexOf(int delay)
{
    switch (delay) {
    case 64:
        return 0;
    case 40:
        return 1;
    case 16:
        return 3;
    case 8:
        return 4;
    case 4:
        return 5;
    default:
        return 2;
    }
}

} // namespace ReplaySpeed

#endif // REPLAYSPEED_H
