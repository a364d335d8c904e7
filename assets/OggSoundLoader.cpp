#include "assets/OggSoundLoader.h"

#include "app/Application.h"
#include "sound/OggDecode.h"
#include "sound/Sound.h"
#include "sound/SoundPlayer.h"

Asset* OggSoundLoader::load(Application* app, AssetIO* stream) {
    DecodedSound decoded = decodeOggSound(stream);
    return app->getSoundPlayer()->createSound(std::move(decoded.pcm), decoded.byteCount,
                                              decoded.channels, decoded.rate);
}
