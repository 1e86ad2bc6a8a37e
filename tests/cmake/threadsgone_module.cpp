// A plug-in of the sanitizer build that threadsgone_probe loads, as the tests load theirs.
#include <QString>

extern "C" __attribute__((visibility("default"))) int threadsgone_module()
{
    return QString::number(1).size();
}
