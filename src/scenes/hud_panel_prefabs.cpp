/*
 * Builds the HUD's cards and screens: the win and fail cards, the onboarding hand and bubble, the
 * tutorial cards and the offer to clear the cards. Each Add function makes its nodes hidden, or
 * inside a hidden layer, and stores the pieces that change later in the CanvasController, or the
 * TutorialManager for the hand. Buttons either call the controller directly or raise an
 * EventManager event. The handlers hold the controller by reference, so it must outlive these
 * nodes. AddTutorialScreens also reads the controller's minPosX and maxPosX, which must have their
 * final values by then.
 */
#include "scenes/hud_panel_prefabs.hpp"

#include <string>

#include "core/event_manager.hpp"
#include "core/global_variables.hpp"
#include "engine/interface/horizontal_layout_group.hpp"
#include "scenes/hud_prefabs.hpp"
#include "scenes/hud_widgets.hpp"
#include "ui/fading_text.hpp"
#include "ui/onboarding_hand_handler.hpp"
#include "ui/star.hpp"

namespace tenstack::scenes::hud {

using engine::Vec2;

// The ribbon is 120 narrower than the card, 60 at each side, so an 860 wide card gets one of 740.
// Its title starts blank: the caller either sets the text, as AddClearCardsPanel does, or passes
// the label to the controller.
Card MakeCard(engine::Scene& scene, engine::Node* parent, const char* name, Vec2 size, engine::Color ribbon) {
  engine::Node* card = Element(scene, parent, name, kCentre, {0.0f, 30.0f}, size);
  Picture(card, kPanel, kCard);
  // The positive offset lifts the ribbon above the card's top edge, so it overhangs the card.
  engine::Node* band = Element(scene, card, "Ribbon", kTop, {0.0f, 56.0f}, {size.x - 120.0f, 132.0f});
  Picture(band, kButton, ribbon);
  return {card, Caption(scene, band, "", 66.0f)};
}

namespace {

// What playing a lost level on costs.
constexpr float kContinuePrice = 300.0f;

// Where the buttons at the bottom of the win card go: the level map's on the left, the card's own beside it.
constexpr Vec2 kMapButtonPlace{-235.0f, 56.0f};
// Measured from the middle of the card, the map's button spans -360 to -110 and the one beside it
// -75 to 345. That leaves a gap of 35 between them and keeps both inside the 860 wide win card; a
// change to one place or size has to keep them apart.
constexpr Vec2 kMapButtonSize{250.0f, 140.0f};
constexpr Vec2 kBesideMapPlace{135.0f, 56.0f};
constexpr Vec2 kBesideMapSize{420.0f, 140.0f};

// A button with its word, which rises into place whenever its card appears.
engine::Button* WordButton(engine::Scene& scene, engine::Node* parent, const char* name, const Anchors& anchors,
                           engine::Vec2 position, engine::Vec2 size, const char* word, float fontSize,
                           engine::Color colour, std::function<void()> onClick) {
  engine::Button* button = MakeButton(scene, parent, name, anchors, position, size, colour, std::move(onClick));
  // The word has a node of its own, so the FadingText below moves and fades the word alone while
  // the button stays put.
  engine::Node* text = Element(scene, button->node(), "Label", kFill, {0.0f, 4.0f}, {0.0f, 0.0f});
  Label(text, word, fontSize);
  // The word rises into place as it fades in whenever the card appears.
  FadingText::Settings rise;
  rise.changeAmount = {0.0f, 10.0f};
  rise.seconds = 0.5f;
  rise.colorStartAlpha = 0.3f;
  text->AddComponent<FadingText>(rise);
  return button;
}

// A wide button at the bottom of a card, beside the level map's.
engine::Button* CardButton(engine::Scene& scene, engine::Node* card, const char* name, const char* word,
                           engine::Color colour, std::function<void()> onClick) {
  return WordButton(scene, card, name, kBottom, kBesideMapPlace, kBesideMapSize, word, 64.0f, colour, std::move(onClick));
}

// A button of a row that a layout group places, `width` wide; its word a little smaller, to fit.
engine::Button* RowButton(engine::Scene& scene, engine::Node* row, const char* name, const char* word, float width,
                          engine::Color colour, std::function<void()> onClick) {
  // The position is left at zero because the row's layout group decides it; only the size matters
  // here.
  return WordButton(scene, row, name, kCentre, {0.0f, 0.0f}, {width, 140.0f}, word, 56.0f, colour, std::move(onClick));
}

// Opens the level map from the win card.
void AddMapButton(engine::Scene& scene, engine::Node* card, CanvasController& canvas) {
  engine::Button* map = MakeButton(scene, card, "MapButton", kBottom, kMapButtonPlace, kMapButtonSize, kSky,
                                   [&canvas] { canvas.OpenLevelMap(); });
  Caption(scene, map->node(), "Map", 60.0f);
}

void AddStars(engine::Scene& scene, engine::Node* card, CanvasController& canvas) {
  // The group is hidden by itself, apart from the card, so showing the win card does not yet show
  // the stars.
  engine::Node* group = Hidden(Element(scene, card, "Stars", kTop, {0.0f, -200.0f}, {720.0f, 260.0f}));
  canvas.starGroup = group;
  canvas.hasStars = true;
  struct Place {
    Vec2 position;
    float size;
  };
  // The middle star stands higher and larger.
  for (Place place : {Place{{-240.0f, -20.0f}, 190.0f}, Place{{0.0f, 20.0f}, 240.0f}, Place{{240.0f, -20.0f}, 190.0f}}) {
    // The stars span -335 to -145, -120 to 120 and 145 to 335, which leaves 25 between neighbours
    // and fits the group's 720. They enter canvas.stars from left to right, so index 1 is the
    // large one.
    engine::Node* node = Element(scene, group, "Star", kCentre, place.position, {place.size, place.size});
    // Star comes before the picture because the picture's first sprite is read from the component.
    auto* star = node->AddComponent<Star>();
    Picture(node, star->blueSprite, kWhite);
    canvas.stars.push_back(star);
  }
}

void AddAccuracyBar(engine::Scene& scene, engine::Node* card, CanvasController& canvas) {
  engine::Node* group = Hidden(Element(scene, card, "Accuracy", kTop, {0.0f, -480.0f}, {600.0f, 60.0f}));
  canvas.accuracySliderGroup = group;
  Picture(group, kPill, {0.0f, 0.0f, 0.0f, 0.12f});
  // The fill is 12 smaller than its track each way, which leaves an edge of 6 all round: 588 x 48
  // inside 600 x 60.
  engine::Node* fill = Element(scene, group, "Fill", kFill, {0.0f, 0.0f}, {-12.0f, -12.0f});
  canvas.accuracySliderIMG = Picture(fill, kPlain, kGreen);
  canvas.accuracySliderIMG->type = engine::ImageType::Filled;
  // Added after the fill so that the percentage is drawn over it.
  canvas.accuracySliderLabel = Caption(scene, group, "0%", 40.0f);
}

void AddWinPanel(engine::Scene& scene, engine::Node* finish, CanvasController& canvas) {
  Card card = MakeCard(scene, finish, "WinPanel", {860.0f, 1000.0f}, kGreen);
  canvas.winPanel = Hidden(card.node);
  // The ribbon's title is given no text here; the controller gets the label to write to.
  canvas.levelCompletedLabel = card.title;
  Label(Element(scene, card.node, "Cheer", kTop, {0.0f, -100.0f}, {800.0f, 80.0f}), "Well done!", 58.0f, kInk);
  AddStars(scene, card.node, canvas);
  AddAccuracyBar(scene, card.node, canvas);

  engine::Node* reward = Element(scene, card.node, "Reward", kCentre, {0.0f, -90.0f}, {400.0f, 120.0f});
  Picture(reward, kPill, {0.17f, 0.21f, 0.34f, 0.08f});
  Picture(Element(scene, reward, "Coin", kLeft, {10.0f, 0.0f}, {110.0f, 110.0f}), "coin", kWhite);
  // In the 400 wide pill the amount's box is 280 wide and shifted by 50, so it runs from 110 to
  // 390, beside the coin at 10 to 120.
  canvas.winCurrencyText = Label(Element(scene, reward, "Amount", kFill, {50.0f, 0.0f}, {-120.0f, 0.0f}), "0", 70.0f, kInk);

  CardButton(scene, card.node, "NextButton", "Next", kGreen, Raise(&EventManager::ClickNextButton));
  AddMapButton(scene, card.node, canvas);
  // Hands over the function itself; no confetti is made while the panel is built.
  canvas.confetti = MakeConfetti;
}

void AddFailPanel(engine::Scene& scene, engine::Node* finish, CanvasController& canvas) {
  Card card = MakeCard(scene, finish, "FailPanel", {860.0f, 760.0f}, kRed);
  canvas.failPanel = Hidden(card.node);
  canvas.levelFailedLabel = card.title;
  canvas.introFailedLabel =
      Label(Element(scene, card.node, "Reason", kTop, {0.0f, -150.0f}, {780.0f, 110.0f}), "", 70.0f, kInk);
  Picture(Element(scene, card.node, "Icon", kCentre, {0.0f, 30.0f}, {160.0f, 160.0f}), "icon_retry", kSoftInk);
  Label(Element(scene, card.node, "Nudge", kBottom, {0.0f, 236.0f}, {780.0f, 70.0f}), "Give it another go", 44.0f,
        kSoftInk);
  // The level map, Retry, and beside it, while the panel offers it, the continue (in the colour of what
  // coins buy, as the tip and the undo); the row centres what it shows.
  engine::Node* row = Element(scene, card.node, "FailButtons", kBottom, {0.0f, 56.0f}, {820.0f, 140.0f});
  // With all three buttons the row is 170 + 250 + 350 plus two gaps of 24, which is 818 of its 820
  // units. A wider button or one more gap would not fit. While the continue is hidden, Map and
  // Retry take 170 + 24 + 250 = 444 in the middle.
  row->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 24.0f;
  // Read here, while the row is still at the place it was just given.
  canvas.continueButtonRest = row->GetComponent<engine::RectTransform>()->anchoredPosition;
  RowButton(scene, row, "MapButton", "Map", 170.0f, kSky, [&canvas] { canvas.OpenLevelMap(); });
  RowButton(scene, row, "RestartButton", "Retry", 250.0f, kRed, Raise(&EventManager::ClickRestartButton));
  // The controller and the price tag below take the same constant, so the price shown and the
  // price the controller holds agree.
  canvas.continuePrice = kContinuePrice;
  // Appended, not added to a literal: GCC 12 warns falsely of overlapping copies in "+" + text.
  const std::string moreMoves = std::string("+").append(std::to_string(GlobalVariables::ContinueMoves)).append(" moves");
  engine::Button* more = RowButton(scene, row, "ContinueButton", moreMoves.c_str(), 350.0f, kSky,
                                   [&canvas] { canvas.OnClickContinueButton(); });
  // Hidden until the controller offers it; the pointer is to the button's whole node, so its word
  // and price tag go with it.
  canvas.continueButton = Hidden(more->node());
  AddPriceTag(scene, more->node(), kContinuePrice);
  // At the same place as the nudge and added later, so when shown its dark pill covers the middle
  // of that line instead of needing room of its own.
  engine::Node* line = Hidden(Element(scene, card.node, "ContinueRefusal", kBottom, {0.0f, 236.0f}, {600.0f, 70.0f}));
  Picture(line, kPill, kInk);
  canvas.continueRefusalText = Label(line, "", 40.0f);
}

// A card on a tutorial screen: what to do, and the touch that starts the level.
engine::Node* TutorialCard(engine::Scene& scene, engine::Node* panel, const char* name, const char* message) {
  // Both tutorial cards share one dimmed panel and are hidden one by one, so the panel and the
  // wanted card have to be shown together.
  engine::Node* card = Hidden(Element(scene, panel, name, kCentre, {0.0f, 0.0f}, {860.0f, 600.0f}));
  Picture(card, kPanel, kCard);
  Label(Element(scene, card, "Message", kTop, {0.0f, -50.0f}, {760.0f, 200.0f}), message, 50.0f, kInk);
  Label(Element(scene, card, "Start", kBottom, {0.0f, 40.0f}, {760.0f, 70.0f}), "Tap to start", 46.0f, kSoftInk);
  return card;
}

}  // namespace

void AddOnboarding(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas, TutorialManager& tutorial) {
  // Anchored at the canvas's lower left, so the hand's handler places it in canvas units over the board.
  const Anchors fingertip{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.43f, 0.84f}};
  // The pivot lies at 0.43 across and 0.84 up the picture, about (82, 160) in its 190 units, where
  // the fingertip is. Setting the hand's position therefore puts the fingertip on the target, not
  // the picture's centre. The hand hangs from the canvas itself, so it can show without the
  // onboarding panel.
  engine::Node* hand = Hidden(Element(scene, canvasNode, "OnboardingHand", fingertip, {0.0f, 0.0f}, {190.0f, 190.0f}));
  Picture(hand, "hand", kWhite);
  hand->AddComponent<OnboardingHandHandler>();
  tutorial.hand = hand;

  engine::Node* panel = Hidden(Layer(scene, canvasNode, "OnboardingPanel"));
  canvas.onboardingPanel = panel;
  // Just under the top fifth, above the far end of the board.
  const Anchors underGoals{{0.5f, 0.8f}, {0.5f, 0.8f}, {0.5f, 1.0f}};
  // The pivot is the bubble's top edge, so it hangs down from its anchor. On a canvas 2000 high
  // the anchor is at 1600, the top at 1576 and the bottom at 1376.
  engine::Node* bubble = Element(scene, panel, "Bubble", underGoals, {0.0f, -24.0f}, {900.0f, 200.0f});
  // Starts at no size, so showing the panel is not enough to see the bubble: its scale has to be
  // raised as well.
  bubble->SetLocalScale({0.0f, 0.0f, 1.0f});
  Picture(bubble, kPanel, kCard);
  canvas.onboardingAnimationPanel = bubble;
  canvas.onboardingText = Caption(scene, bubble, "", 46.0f, kInk, 36.0f);
}

void AddTutorialScreens(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* panel = Hidden(DimLayer(scene, canvasNode, "TutorialPanel"));
  canvas.tutorialPanel = panel;
  canvas.endlessTutorialPanel =
      TutorialCard(scene, panel, "EndlessTutorialPanel", "Collect every goal before your moves run out");
  engine::Node* horizontal =
      TutorialCard(scene, panel, "HorizontalTutorialPanel", "Slide the disks to a lane and let go to throw");
  canvas.horizontalTutorialPanel = horizontal;
  // The track the hand sweeps along, under its fingertip.
  const float trackMiddle = (canvas.minPosX + canvas.maxPosX) * 0.5f;
  // The drawn track is 40 longer than the sweep, 20 past each end. For a sweep from -200 to 200
  // the middle is 0, the length 400 and the track 440 wide.
  const float trackLength = canvas.maxPosX - canvas.minPosX;
  Picture(Element(scene, horizontal, "Track", kCentre, {trackMiddle, 0.0f}, {trackLength + 40.0f, 18.0f}), kPill,
          {0.17f, 0.21f, 0.34f, 0.15f});
  // Starts at the left end of the sweep and is added after the track, so it is drawn over it.
  engine::Node* hand = Element(scene, horizontal, "Hand", kCentre, {canvas.minPosX, -60.0f}, {160.0f, 160.0f});
  Picture(hand, "hand", kWhite);
  canvas.handIcon = hand->GetComponent<engine::RectTransform>();
}

void AddClearCardsPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* panel = Hidden(DimLayer(scene, canvasNode, "ClearCardsPanel"));
  canvas.clearCardsPanel = panel;
  Card card = MakeCard(scene, panel, "Card", {860.0f, 820.0f}, kSky);
  // This card's title is fixed, so it is set once here and no label is passed to the controller.
  card.title->SetText("Out of room");
  Label(Element(scene, card.node, "Message", kTop, {0.0f, -130.0f}, {760.0f, 180.0f}),
        "Clear the cards and play on?", 50.0f, kInk);
  engine::Node* message = Hidden(Element(scene, card.node, "NotEnoughCoins", kCentre, {0.0f, 20.0f}, {700.0f, 70.0f}));
  // Hidden and shrunk to nothing as well, so it needs both showing and scaling up before it can be
  // read.
  message->SetLocalScale({0.0f, 0.0f, 1.0f});
  Label(message, "Not enough coins", 46.0f, kRed);
  canvas.noEnoughMoneyText = message;

  // The two buttons are stacked from the card's bottom: this one covers heights 200 to 340 and the
  // one that ends the game 50 to 170, with 30 between them.
  engine::Button* clear = MakeButton(scene, card.node, "ClearButton", kBottom, {0.0f, 200.0f}, {480.0f, 140.0f}, kGreen,
                                     [&canvas] { canvas.OnClickClearCardsButton(); });
  Picture(Element(scene, clear->node(), "Coin", kLeft, {30.0f, 0.0f}, {90.0f, 90.0f}), "coin", kWhite);
  Label(Element(scene, clear->node(), "Label", kFill, {40.0f, 4.0f}, {-100.0f, 0.0f}), "Clear  500", 56.0f);
  engine::Button* end = MakeButton(scene, card.node, "EndGameButton", kBottom, {0.0f, 50.0f}, {480.0f, 120.0f}, kRed,
                                   [&canvas] { canvas.OnClickEndGameButton(); });
  Caption(scene, end->node(), "End game", 50.0f);
}

void AddFinishPanels(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  // The win and fail cards share this one dimmed layer, and each is hidden separately, so showing
  // the layer by itself reveals neither. The one that fits the result must be shown along with it.
  engine::Node* finish = Hidden(DimLayer(scene, canvasNode, "FinishPanel"));
  canvas.finishPanel = finish;
  AddWinPanel(scene, finish, canvas);
  AddFailPanel(scene, finish, canvas);
}

}  // namespace tenstack::scenes::hud
