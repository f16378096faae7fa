#pragma once

namespace th {

class Report;
class World;

// Advertising as the state dump shows it, while there is a live advertising module: "ads", an
// object with "interstitialReady", "rewardReady", "cooldownOpen", "cooldownTimer",
// "interstitialRetry" and "rewardRetry" (failed loads in a row; null without that controller),
// "loadsRequested" ({"interstitial": n, "reward": n}) and "lastOutcome", the outcome record of
// the last full-screen ad shown ({"placement", "type", "available", "started", "watch"}), or null
// before the first.
void ReportServices(World& world, Report& out);

}  // namespace th
