// The SDL2 window: the picture scaled to the window with the console's 4:3
// shape (black bars where the window's shape differs), F11 or Alt+Enter
// toggles full screen, closing the window ends the program.
#include "host/video.h"
#include "platform/log.h"

void video_quit_requested();

#ifdef KX_HAVE_SDL2
#include <SDL.h>

namespace {

bool quit_seen = false;
bool toggle_seen = false;

// Sees every event without taking it off the queue, so an input backend that
// reads the queue still gets the keys.
int watch(void*, SDL_Event* e) {
    if (e->type == SDL_QUIT) quit_seen = true;
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE) quit_seen = true;
    if (e->type == SDL_KEYDOWN && !e->key.repeat &&
        (e->key.keysym.sym == SDLK_F11 || (e->key.keysym.sym == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT))))
        toggle_seen = true;
    return 1;
}

struct SdlWindow : VideoBackend {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Texture* tex = nullptr;
    int tex_w = 0, tex_h = 0;
    bool fullscreen = false;

    ~SdlWindow() override {
        SDL_DelEventWatch(watch, nullptr);
        if (tex) SDL_DestroyTexture(tex);
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(bool fs) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            kx_log("video", "SDL video: %s", SDL_GetError());
            return false;
        }
        win = SDL_CreateWindow("kestrax", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                               SDL_WINDOW_RESIZABLE | (fs ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!win) {
            kx_log("video", "SDL window: %s", SDL_GetError());
            return false;
        }
        fullscreen = fs;
        // Presented with vsync: a frame waits for the display's refresh
        // instead of tearing (the virtual clock paces the game itself).
        ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!ren) {
            kx_log("video", "SDL renderer: %s", SDL_GetError());
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_AddEventWatch(watch, nullptr);
        quit_seen = toggle_seen = false;
        return true;
    }

    void present(const GsPicture& pic, u64) override {
        SDL_PumpEvents();
        // The watch has seen every event and the pads read the keyboard and
        // controller state directly, so the queue is emptied here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (toggle_seen) {
            toggle_seen = false;
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(win, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (quit_seen) {
            quit_seen = false;
            video_quit_requested();
            return;
        }
        if (!tex || tex_w != int(pic.width) || tex_h != int(pic.height)) {
            if (tex) SDL_DestroyTexture(tex);
            tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, int(pic.width),
                                    int(pic.height));
            tex_w = int(pic.width);
            tex_h = int(pic.height);
            if (!tex) return;
        }
        SDL_UpdateTexture(tex, nullptr, pic.rgba.data(), int(pic.width) * 4);
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(ren, &ww, &wh);
        // The largest 4:3 rectangle that fits, centred.
        int w = ww, h = ww * 3 / 4;
        if (h > wh) {
            h = wh;
            w = wh * 4 / 3;
        }
        SDL_Rect dst{(ww - w) / 2, (wh - h) / 2, w, h};
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, tex, nullptr, &dst);
        SDL_RenderPresent(ren);
    }
};

}  // namespace

std::unique_ptr<VideoBackend> video_make_window(bool fullscreen) {
    auto w = std::make_unique<SdlWindow>();
    if (!w->open(fullscreen)) return nullptr;
    return w;
}

#else

std::unique_ptr<VideoBackend> video_make_window(bool) {
    kx_log("video", "built without SDL2: no window");
    return nullptr;
}

#endif
