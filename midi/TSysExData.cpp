#include "midi/TSysExData.h"

namespace tavrix::midi {

TSysExData::TSysExData() {
    Header.lpData = Buffer.data();
    Header.dwBufferLength = SysExBufferSize;
}

}  // namespace tavrix::midi
