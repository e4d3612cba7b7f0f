// The actions of the custom network game's screens, called by name from the menu scripts: the host
// and join screens, the seat menu with its realm and shop buttons, the readiness checks and the
// seat states by screen. Each returns 1 to let the action list go on and 0 to stop it (the screen
// stays). Every check reports its reason in the game's message box. Timer thread only.
#pragma once

// "EIGEN_V": the own settings back to their defaults.
int Eigen_V_EnterEigenV();
// Host screen: level name, player name, the default-settings toggle; "Host starten" opens the
// game as host, "Join" connects to one (the join answer then comes from the receive thread).
int Eigen_V_EnterHost();
int Eigen_V_InitHost_Default();
int Eigen_V_Host();
int Eigen_V_EnterJoin();
int Eigen_V_Join();

// Seat menu "EIGEN_V_MITOHNE": entry, the chat line, the realm button, the shops (own realm and the
// six ally realms), the level's deployment conditions and "Fertig".
int EnterIMitOhne();
int OnEigenVEnter();
int Eigen_V_MitOhne_Reich();
int Eigen_V_EnterKaufen();
int Eigen_V_EnterV1();
int Eigen_V_EnterV2();
int Eigen_V_EnterV3();
int Eigen_V_EnterV4();
int Eigen_V_EnterV5();
int Eigen_V_EnterV6();
int Eigen_V_Levelinfo();
int Eigen_V_CheckFertig();

// The screens before the battle: "EIGEN_V_PRESYNC" (state 4; "Weiter" asks the joiners for their
// armies), the deployment (state 6), "EIGEN_V_SYNC" (state 7; "Schlacht starten" on the host).
int Eigen_V_EnterPreSync();
int EnterIPreSync();
int EnterIDatenLaden();
void enter_deployment_state();
int EnterISync();
int EnterIStart();

// The army camp of a network game for the level file, the level slot and an ally realm (0 none),
// run until the player leaves it.
void open_mp_army_camp(const char* levelFile, int slot, int allyRealm);

// The host's own settings at a battle start: deployment rules, hostility of the realms, fog of
// war, unit limits, weather, time of day and wind.
void setup_network_alliances();

// The first visit of the host screen since the program started reads the last level (tests).
void reset_host_screen();
