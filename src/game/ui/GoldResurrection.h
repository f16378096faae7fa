#pragma once

namespace th {

class Button;

// What the two defeat popups share about a resurrection for gold: the button names its price,
// and it can be pressed while the stored gold covers it.
void ShowResurrectCost(Button& button, int cost);
bool CanPayResurrection(int cost);
// Takes the price from the gold (the play-through's and the stored) before the resurrection.
void PayResurrection(int cost);

}  // namespace th
