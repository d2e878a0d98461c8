// ConfigurationHandler: writes the ad identifiers and the ads switch into the hub
// (CorvaneMonetization) and starts the ad SDKs and the first ads. On its first frame it applies
// the built-in defaults (the hub's default_ fields); InitializeServerData fetches this app's
// document from the configuration server and applies it, falling back to the defaults when the
// server cannot be reached, answers with an error, or sends a document that does not read.
// The scene must also hold the hub and a CustomLoading (each ad start-up shows the 4-second
// loading panel with the large banner).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

struct AdNetwork;

class ConfigurationHandler : public Component {
  NR_COMPONENT(ConfigurationHandler, Component)
 public:
  ConfigurationHandler();

  NR_FIELD(std::string, url, "the request prefix: the server's address + \"/nimbrel/adNetwork?\"");
  NR_FIELD(std::string, Android_PlatformId, "this platform's id at the server (\"1\")") = "1";
  NR_FIELD(std::string, iOS_PlatformId, "the other platform's id (\"2\", not sent)") = "2";
  NR_FIELD(std::string, appId, "this app's id at the server");
  NR_FIELD(std::string, URL, "state: the last request address");
  NR_FIELD(std::string, JSONstring, "state: the last answer");
  static Ref<ConfigurationHandler> instance;  // kept for scene wiring; nothing sets it
  NR_FIELD(bool, isFirebase, "a received document is not read") = false;
  NR_FIELD(bool, isDeveloperMode, "not read") = false;

  // The configuration server's base address for this run ("https://host[:port]"), set by
  // `nightrun --config-url URL` (and the session global "ConfigurationHandler.server_address").
  // When set it replaces the address part of `url`; empty keeps `url` as the scene has it.
  static std::string server_address;
  // The request path after the server's address.
  static constexpr const char* kRequestPath = "/nimbrel/adNetwork?";
  // How long the fetch may take before the defaults apply, and the largest document taken.
  static double request_timeout_seconds;
  static constexpr size_t kMaxDocumentBytes = 64 * 1024;

  static void reflect(TypeBuilder<ConfigurationHandler>& t);
  void start() override;

  void InitializeServerData();
  void DisplayData();
  void LoadAds();

  // Reads a configuration document (a JSON object; a null reads as an absent key) into `out`.
  // Returns why it cannot be used, or an empty string.
  static std::string read_document(const std::string& text, AdNetwork& out);

 private:
  void settingDefaultData();
  // Says why the fetched configuration is not used, then applies the built-in identifiers.
  void fall_back(const std::string& why);
  Sequence processingAdNetworkData();
  void CustomServerData();
};

}  // namespace nr::game
