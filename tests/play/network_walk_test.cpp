// Multiplayer as players meet it: one game hosts and a second joins it over the loopback network
// (each on its own address), and a game logs in to a lobby of our own, chats and logs out.
#include <fstream>
#include <sstream>

#include "paths.h"

namespace play {

namespace {

// A string value added to the seat's registry file before the game starts.
void set_registry_string(Seat& s, const std::string& name, const std::string& value) {
  const std::filesystem::path file = s.home() / "registry.ini";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  // The header has to match up to its line break, so that the new entry starts on a line of its
  // own.
  const std::string section = "[SOFTWARE\\Velmora Software GmbH\\Grimhold 2]\n";
  const size_t at = all.find(section);
  if (at == std::string::npos) fail_step("registry", "no game section in " + file.string());
  all.insert(at + section.size(), name + "=sz:\"" + value + "\"\n");
  // Writes the whole file anew. The temporary stream closes it at the end of the statement, so the
  // text is out before the caller starts the game.
  std::ofstream(file) << all;
}

}  // namespace

TEST_F(Walk, a_game_hosted_and_joined_reaches_the_seat_menu_on_both) {
  walk([&] {
    Seat& host = seat();
    host.start({"window"}, {{"GH2_BIND_ADDR", "127.0.0.1"}});
    host.hover(buttons::resting);
    host.see(screens::main_menu);
    host.click(buttons::mehrspieler);
    host.hover(buttons::resting);
    host.see(screens::multiplayer);
    host.click(buttons::eigene_verbindung);
    host.hover(buttons::resting);
    host.see(screens::own_connection);
    host.click(buttons::spiel_eroeffnen);
    host.hover(buttons::resting);
    host.see(screens::host_setup);
    host.click(buttons::level_wahlen);
    host.hover(buttons::resting);
    host.see(screens::network_level_list);
    host.click(buttons::first_level);
    host.click(buttons::network_level_ok);
    host.hover(buttons::resting);
    // With a level chosen the second probe reaches from y 300 to 490 instead of 390, and so takes
    // in the place of host_starten at y 470.
    host.see(screens::host_setup_with_level);
    host.click(buttons::host_starten);
    host.hover(buttons::resting);
    // The host has to stand in its seat menu before the second game starts, or there would be
    // nothing to join.
    host.see(screens::seat_menu);

    Seat& joiner = another_seat("joiner");
    // A second loopback address lets both games use the same port numbers on one machine without a
    // clash.
    joiner.start({"window"}, {{"GH2_BIND_ADDR", "127.0.0.2"}});
    joiner.hover(buttons::resting);
    joiner.see(screens::main_menu);
    joiner.click(buttons::mehrspieler);
    joiner.hover(buttons::resting);
    joiner.see(screens::multiplayer);
    joiner.click(buttons::eigene_verbindung);
    joiner.hover(buttons::resting);
    joiner.see(screens::own_connection);
    joiner.click(buttons::spiel_beitreten);
    joiner.hover(buttons::resting);
    joiner.see(screens::join_setup);
    joiner.click(buttons::join_address);
    // The address given to the host's start above; the two have to stay the same.
    joiner.type("127.0.0.1");
    joiner.click(buttons::join);
    joiner.hover(buttons::resting);
    joiner.see({"seat_menu_joined", screens::seat_menu.probes});
    // The host gets no input between its two looks, so what is new in its menu comes from the
    // joiner.
    host.see({"seat_menu_with_joiner", screens::seat_menu.probes, {}, true, false});
  });
}

TEST_F(Walk, a_lobby_of_our_own_takes_an_account_a_chat_line_and_a_logout) {
  walk([&] {
    // Local to the walk's body: its destructor kills and reaps the server when the body is left,
    // also by an exception.
    GameProcess server;
    std::string error;
    const std::filesystem::path forum = seat().home() / "forum";
    // The folder is both the server's argument and its current folder, so it is made before the
    // start.
    std::filesystem::create_directories(forum);
    if (!server.start({config().netforum,
                       {"serve", forum.string(), "--bind", "127.0.0.1"},
                       forum,
                       {},
                       seat().home() / "netforum.log"},
                      error))
      fail_step("lobby server", error);
    // Has to come before to_main_menu, which starts the game. The address is the one the server
    // gets with --bind.
    set_registry_string(seat(), "GH2_NETFORUM_AUTHIP", "127.0.0.1");
    paths::to_main_menu(seat());
    click(buttons::mehrspieler);
    hover(buttons::resting);
    see(screens::multiplayer);
    click(buttons::internet);
    hover(buttons::resting);
    see(screens::lobby_login);
    click(buttons::neuer_benutzer);
    hover(buttons::resting);
    see(screens::lobby_new_user);
    click(buttons::new_user_name);
    type("hagen");
    click(buttons::new_user_password);
    type("geheim");
    click(buttons::new_user_password_again);
    type("geheim");
    hover(buttons::resting);
    see({"lobby_new_user_filled", screens::lobby_new_user.probes, {}, true, false});
    // This is the same point as neuer_benutzer, {382, 470}: the look at the filled form shows that
    // the click lands on the form and not on the login screen.
    click(buttons::anlegen);
    hover(buttons::resting);
    see(screens::lobby);
    click(buttons::lobby_chat_line);
    type("hallo");
    press("Return");
    hover(buttons::resting);
    see({"lobby_chat", screens::lobby.probes, {}, true, false});
    click(buttons::lobby_disconnect);
    hover(buttons::resting);
    see(screens::lobby_login);
  });
}

}  // namespace play
