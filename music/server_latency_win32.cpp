// Windows' shared-mode audio engine, asked for its latency the way SDL's WASAPI
// driver opens it: a client of the default output, at the program's rate
// (converted by the engine), driven by the engine's events.
#include "music/server_latency.h"

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>

#include "music/music.h"

namespace {
// One COM reference, given back when it goes.
template <typename T>
struct Held {
    ~Held() {
        if (p) p->Release();
    }
    T* p = nullptr;
};
}  // namespace

double serverOutputLatency() {
    // The asking thread may have COM already, in another model (SDL's driver
    // uses an apartment): it then serves as it is.
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) return -1.0;
    double seconds = -1.0;
    {
        Held<IMMDeviceEnumerator> devices;
        Held<IMMDevice> device;
        Held<IAudioClient> client;
        REFERENCE_TIME stream = 0;  // in 100 ns
        WAVEFORMATEX* format = nullptr;
        bool ok = SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                             __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices.p))) &&
                  SUCCEEDED(devices.p->GetDefaultAudioEndpoint(eRender, eConsole, &device.p)) &&
                  SUCCEEDED(device.p->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                               reinterpret_cast<void**>(&client.p))) &&
                  SUCCEEDED(client.p->GetMixFormat(&format));
        if (ok) {
            DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK;
            if (format->nSamplesPerSec != OV_SAMPLE_RATE) {
                flags |= AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
                format->nSamplesPerSec = OV_SAMPLE_RATE;
                format->nAvgBytesPerSec = OV_SAMPLE_RATE * format->nBlockAlign;
            }
            ok = SUCCEEDED(client.p->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, 0, 0, format, nullptr)) &&
                 SUCCEEDED(client.p->GetStreamLatency(&stream));
        }
        if (format) CoTaskMemFree(format);
        // The driver writes one device period on each of the engine's events,
        // when the engine has just taken the period before: what it writes goes
        // through the engine's stream at once.
        if (ok) seconds = static_cast<double>(stream) / 1e7;
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return seconds;
}
