// The lobby screens' named actions, called by the menus on the timer thread: each entry action sets
// the client's `currentScreen`; actions that ask the server set `replyState` to -1 and the menus
// wait for the answer. Results: 0 stops the screen's action list where the menus say so. They are
// bound by name in the menus' action table (named_action_table.cpp).
#pragma once

// Login and account.
int EnterNetForum();
int LoginToAuthServer();
int CreateNewUser();
int ForumDisconnect();  // "Disconnect"

// Lobby, rooms and games.
int EnterILobby();
int OnLobbyEnter();
int EnterIRoom();
int OnRoomBetreten();
int OnRoomReturn();
int EnterISpiele();
int OnSpieleReturn();
int OnSpieleSpielen();
int OnSpieleNeu();
int EnterINeuesSpiel();
int OnNeuesSpielDefault();
int OnNeuesSpielR1();
int OnNeuesSpielPrefs();
int OnNeuesSpielOK();

// Ranking, profiles, search and news.
int EnterIRangliste();
int EnterIProfilAnsehen();
int OnProfil2erTurnier();
int OnProfil3erTurnier();
int OnProfilNormSpiel();
int SendProfil();
int EnterIChangePW();
int EnterINews();
int EnterIAlleSpieler();
int OnAlleSpielerSuchenStarten();
int OnAlleSpielerGoto();

// Mail.
int EnterIReadMails();
int OnReadMailsDel();
int OnSendMail();
int OnReplyMail();
int OnSendMailTo();

// Uploads, downloads and the update.
int OnUploadPicture();
int OnDownloadUpload();
int OnDownloadDownload();
int EnterIDownload();
int EnterIGetUpdate();

// How long the games screen waits for a result's confirmation before it takes it as a time-out.
constexpr unsigned kResultConfirmWaitMs = 30000;

// The new-game screen's first entry since the program started (its settings reset) is due again.
void reset_forum_actions();
