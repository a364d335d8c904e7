// The wall time from loadGroupAsync to groupLoaded for the game screen's theme group plus the
// game's own piece sheets, decoded from the shipped package on the loader thread, and where
// the time goes by kind of file. The aim is under 0.5 s. Headless (no textures are made);
// run by hand: bench_group4_load.
#include "app/ScreenIds.h"
#include "assets/AssetManager.h"
#include "assets/OggSoundLoader.h"
#include "assets/PackageFile.h"
#include "assets/SDLImageLoader.h"
#include "assets/Theme.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

typedef std::chrono::steady_clock Clock;

// Times each load by the extension of the file the loader thread is reading.
class TimedLoader : public FileLoader {
public:
    // Takes over the creation reference of inner.
    TimedLoader(FileLoader* inner, const char* kind)
        : m_inner(RefPtr<FileLoader>::adopt(inner)), m_kind(kind) {}
    Asset* load(LoadContext& context, AssetIO* stream) override {
        const Clock::time_point start = Clock::now();
        Asset* const asset = m_inner->load(context, stream);
        m_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++m_count;
        return asset;
    }
    void report() const {
        std::printf("  %-4s %3d files %7.1f ms\n", m_kind, m_count, m_seconds * 1000.0);
    }

private:
    RefPtr<FileLoader> m_inner;
    const char* m_kind;
    double m_seconds = 0;
    int m_count = 0;
};

class DoneHandler : public RecordingHandler {
public:
    void groupLoaded(AssetGroup*) override { m_done = Clock::now(); }
    Clock::time_point m_done;
};

} // namespace

int main() {
    ImageRecordingGraphics graphics;
    RecordingSoundPlayer sounds;
    const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(new PackageFile(BLOOP_PACKAGE));
    AssetManager manager("/res/", package.get());
    manager.setMakers(&graphics, &sounds);
    const RefPtr<TimedLoader> png =
        RefPtr<TimedLoader>::adopt(new TimedLoader(new SDLImageLoader(), "png"));
    const RefPtr<TimedLoader> ogg =
        RefPtr<TimedLoader>::adopt(new TimedLoader(new OggSoundLoader(), "ogg"));
    manager.registerLoader("png", png.get());
    manager.registerLoader("ogg", ogg.get());
    {
        const RefPtr<Theme> theme = RefPtr<Theme>::adopt(new Theme(&manager, "default"));
        AssetGroup* const group = theme->getGroup(ScreenIds::kGame);
        std::unique_ptr<AssetGroup> sheets(manager.newGroup());
        for (const char* sheet :
             {"Themes/default/Images/magic_default.png", "Themes/default/Images/spider64x64.png"}) {
            sheets->add(sheet, false);
        }
        const RefPtr<DoneHandler> done = RefPtr<DoneHandler>::adopt(new DoneHandler());
        const Clock::time_point start = Clock::now();
        manager.loadGroupAsync(group, done.get());
        manager.loadGroupAsync(sheets.get(), done.get());
        manager.waitForGroup(sheets.get());
        const double seconds = std::chrono::duration<double>(done->m_done - start).count();
        std::printf("group 4 + sheets: %zu files in %.3f s (aim < 0.5 s)\n",
                    group->size() + sheets->size(), seconds);
        png->report();
        ogg->report();
    }
    manager.shutdown();
    return 0;
}
