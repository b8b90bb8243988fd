#include "web/web_game.hpp"

#include <algorithm>
#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include "app/game_colours.hpp"
#include "app/game_queries.hpp"
#include "app/state_dump.hpp"
#include "core/content_location.hpp"
#include "core/player_settings.hpp"
#include "engine/camera.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/screen.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack::web {

namespace {
// The font the game brings along, packed with the content (see CMakeLists.txt).
const std::vector<std::string> kFontPaths{"/content/fonts/DejaVuSans-Bold.ttf"};

// A touch device with the Vibration API: a desktop browser has the API but nothing to shake.
bool DeviceCanVibrate() {
  return EM_ASM_INT({
           return typeof navigator.vibrate === 'function' && (navigator.maxTouchPoints > 0 || 'ontouchstart' in window)
                      ? 1
                      : 0;
         }) != 0;
}

// Browsers let a page make sound only after the player has touched it: the output opens (or resumes) on
// the first touch or click, inside its event.
EM_BOOL StartSound(int, const void*, void* user) {
  if (auto* sound = static_cast<audio::GameAudio*>(user)) {
    sound->OpenDevice();
    audio::ResumeAudioOutput();
  }
  return EM_FALSE;
}
EM_BOOL StartSoundOnTouch(int type, const EmscriptenTouchEvent* event, void* user) { return StartSound(type, event, user); }
EM_BOOL StartSoundOnMouse(int type, const EmscriptenMouseEvent* event, void* user) { return StartSound(type, event, user); }

void ListenForTheFirstContact(audio::GameAudio* sound) {
  emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, sound, EM_FALSE, StartSoundOnTouch);
  emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, sound, EM_FALSE, StartSoundOnMouse);
}

nlohmann::json PagePoint(const app::PageInput& input, const engine::Vec3& world) {
  const engine::Vec3 screen = engine::Camera::main->WorldToScreenPoint(world);
  const engine::Vec2 page = input.ToPage({screen.x, screen.y});
  return {{"x", page.x}, {"y", page.y}};
}
}  // namespace

// The middle of a control on the page while it shows; null otherwise.
nlohmann::json ControlPoint(const app::PageInput& input, const engine::Node* node) {
  const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !node->activeInHierarchy()) return nullptr;
  const engine::Vec2 page = input.ToPage(rect->ScreenRect().center());
  return {{"x", page.x}, {"y", page.y}};
}

// A rectangle of the screen on the page: its left, top, width and height in CSS pixels.
nlohmann::json PageRect(const app::PageInput& input, const engine::Rect& rect) {
  const engine::Vec2 a = input.ToPage(rect.min), b = input.ToPage(rect.max);
  return {{"x", std::min(a.x, b.x)}, {"y", std::min(a.y, b.y)}, {"width", std::abs(b.x - a.x)}, {"height", std::abs(b.y - a.y)}};
}

// The HUD of play and the board, for tools that check the layout.
nlohmann::json LayoutOnPage(const app::PageInput& input) {
  nlohmann::json hud = nlohmann::json::object();
  for (const app::ScreenElement& element : app::HudOnScreen()) hud[element.name] = PageRect(input, element.rect);
  const std::optional<engine::Rect> board = app::BoardOnScreen();
  return {{"hud", std::move(hud)}, {"board", board ? PageRect(input, *board) : nlohmann::json()}};
}

// The settings controls and the pause panel's resume, for tools that turn them by touch.
nlohmann::json SettingsControls(const app::PageInput& input, const engine::Scene* scene) {
  if (!scene) return nullptr;
  const engine::Node* sound = scene->Find(settings::kSound);
  const engine::Node* music = scene->Find(settings::kMusic);
  return {{"settings", ControlPoint(input, scene->Find("SettingsButton"))},
          {"sound", ControlPoint(input, sound ? sound->FindChild("Switch") : nullptr)},
          {"music", ControlPoint(input, music ? music->FindChild("Switch") : nullptr)},
          {"close", ControlPoint(input, scene->Find("CloseButton"))},
          {"resume", ControlPoint(input, scene->Find("ResumeButton"))}};
}

// The level map's controls while it shows, for tools that open and leave it by touch.
nlohmann::json MapControls(const app::PageInput& input, const engine::Scene* scene) {
  if (!scene) return nullptr;
  return {{"back", ControlPoint(input, scene->Find("BackButton"))}, {"play", ControlPoint(input, scene->Find("PlayButton"))}};
}

engine::Result<std::unique_ptr<WebGame>> WebGame::Start(const app::Options& options) {
  std::unique_ptr<WebGame> game(new WebGame());
  engine::Result<std::unique_ptr<BrowserCanvas>> canvas = BrowserCanvas::Open();
  if (!canvas) return engine::Error(canvas.error());
  game->canvas_ = std::move(*canvas);

  render::SceneRenderer::Settings renderSettings;
  renderSettings.contentDirectory = ShippedContentDirectory();
  renderSettings.fontPaths = kFontPaths;
  renderSettings.nameColour = app::GameColourOf;
  engine::Result<std::unique_ptr<render::SceneRenderer>> renderer = render::SceneRenderer::Create(renderSettings);
  if (!renderer) return engine::Error(renderer.error());
  game->renderer_ = std::move(*renderer);

  engine::Result<scenes::GameContent> content = app::LoadContent("");
  if (!content) return engine::Error(content.error());
  game->content_ = std::move(*content);

  app::SessionSettings settings;
  settings.seed = options.seed.value_or(0);
  settings.save = options.save;  // "" is the browser's local storage under "tenstack"
  settings.sets = options.sets;
  settings.screenWidth = game->canvas_->width();
  settings.screenHeight = game->canvas_->height();
  settings.audio = true;
  game->session_ = std::make_unique<app::GameSession>(game->content_, settings);
  if (!game->session_->status().ok()) return engine::Error(game->session_->status().message);
  if (audio::GameAudio* sound = game->session_->audio()) {
    sound->vibrate = [](int milliseconds) { emscripten_vibrate(milliseconds); };
    sound->canVibrate = DeviceCanVibrate;
    ListenForTheFirstContact(sound);
  }
  engine::Engine& engine = game->session_->engine();
  game->input_ = std::make_unique<app::PageInput>(engine.input());
  game->canvas_->Listen(game->input_.get());
  engine.onRender = [raw = game.get()] {
    if (raw->drawThisStep_) raw->renderer_->Render(raw->session_->engine(), engine::Screen::width(), engine::Screen::height());
  };
  game->startedMs_ = emscripten_get_now();
  return game;
}

WebGame::~WebGame() {
  ListenForTheFirstContact(nullptr);
  if (canvas_) canvas_->Listen(nullptr);
  if (session_) session_->engine().onRender = nullptr;
}

void WebGame::Frame(double nowMilliseconds) {
  const double interval = lastFrame_ ? nowMilliseconds - *lastFrame_ : 0.0;
  const int steps = clock_.StepsAt(nowMilliseconds / 1000.0);
  lastFrame_ = nowMilliseconds;
  if (steps == 0) return;
  canvas_->Fit();
  engine::Screen::SetResolution(canvas_->width(), canvas_->height());
  RunSteps(steps);
  if (!inputOpenedMs_ && app::InputAccepted()) inputOpenedMs_ = emscripten_get_now();
  // A frame that drew nothing new leaves the canvas alone, and the browser shows what it showed.
  if (renderer_->lastFrame().drawn) renderer_->Present();
  stats_.Add(emscripten_get_now() - nowMilliseconds, interval, steps, renderer_->lastFrame());
}

void WebGame::RunSteps(int steps) {
  engine::Engine& engine = session_->engine();
  for (int step = 0; step < steps; ++step) {
    // Only the last step of a frame is drawn: the others would be overwritten before the page shows them.
    drawThisStep_ = step == steps - 1;
    engine.Step(engine::Engine::kFixedStep);
    if (audio::GameAudio* sound = session_->audio()) sound->EndFrame();
  }
  drawThisStep_ = false;
}

std::string WebGame::StateJson() const { return app::JsonText(app::DumpState(session_->engine())); }

std::string WebGame::StatsJson() const {
  nlohmann::json stats = stats_.ToJson();
  stats["width"] = canvas_->width();
  stats["height"] = canvas_->height();
  stats["pixelRatio"] = canvas_->pixelRatio();
  stats["startedMs"] = startedMs_;
  stats["inputOpenedMs"] = inputOpenedMs_ ? nlohmann::json(*inputOpenedMs_) : nlohmann::json(nullptr);
  return stats.dump();
}

std::string WebGame::ScreenPointsJson() const {
  nlohmann::json points = {{"inputOpen", app::InputAccepted()}, {"cell", nullptr}, {"lanes", nlohmann::json::array()}};
  points["controls"] = SettingsControls(*input_, session_->engine().activeScene());
  points["map"] = MapControls(*input_, session_->engine().activeScene());
  points["layout"] = LayoutOnPage(*input_);
  const MultiObjectController* cell = app::CurrentCell();
  if (!cell || !engine::Camera::main) return points.dump();
  const engine::Vec3 at = cell->transform()->position();
  points["cell"] = PagePoint(*input_, at);
  for (int lane = 0; lane < app::LaneCount(); ++lane) {
    std::optional<engine::Vec3> entry = app::LanePosition(lane);
    if (!entry) continue;
    nlohmann::json point = PagePoint(*input_, {entry->x, at.y, at.z});
    point["lane"] = lane;
    points["lanes"].push_back(std::move(point));
  }
  points["acceptedLanes"] = app::LanesTheOnboardingAccepts();
  return points.dump();
}

}  // namespace tenstack::web
