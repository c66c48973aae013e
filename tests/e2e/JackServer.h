#pragma once

#include <jack/jack.h>

namespace tavrix::e2e {

// True when the JACK server named by JACK_DEFAULT_SERVER answers; the tests skip otherwise.
inline bool JackServerAnswers() {
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("tavrix-e2e-probe", JackNoStartServer, &status);
    if (probe == nullptr) return false;
    jack_client_close(probe);
    return true;
}

}  // namespace tavrix::e2e
