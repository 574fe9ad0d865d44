// SMTP replies: a server that answers with any bytes never crashes or hangs
// the client; a session ends with "DISCONNECTED" as its last status text,
// reports "MESSAGE ACCEPTED" exactly when it says the message was accepted,
// and no server text can fake either phrase. The input is everything the
// server sends, from the greeting on; it then closes its side.
//
// An input holding the mark "\0TLS\0" speaks STARTTLS: what comes before
// the mark is sent in clear; once the client asks for STARTTLS the server
// starts TLS and sends what comes after the mark encrypted. Whatever was sent
// in clear never counts as a reply of the encrypted session.
#include "FuzzSupport.h"

#include "acquisition/MailMessage.h"
#include "acquisition/SmtpClient.h"
#include "platform/StringUtils.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr std::string_view kTlsMark("\0TLS\0", 5);
// The server gives up waiting for STARTTLS, or ends the encrypted session,
// when the client says nothing for this long (it then waits for a reply the
// input does not hold).
constexpr int kClientSilenceMs = 50;

// A certificate of the harness's own server (the client does not check it).
const char *const kCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkDCCATagAwIBAgIUfPfsYTj//f2CumebJ1Jvk+jHhgAwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzE5MTIxNloYDzIxMjYxMTEz\n"
    "MTkxMjE2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASIlPgPc/9dcWpdAgYpQmhTh97sOjEu53/n5GzyTYxu84NVlF0c6Nv7\n"
    "V3CxKDW1KCzMF3CUSSE5r33c+3Qpupdao2QwYjAdBgNVHQ4EFgQUlP1LiTT4wKrJ\n"
    "i1Fqd2Yum56tKCswHwYDVR0jBBgwFoAUlP1LiTT4wKrJi1Fqd2Yum56tKCswDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
    "IHLpD1XucNRYUOVPH8Boty0Lk6eUIdDoBxV0zIifE+p8AiEAwT1lb1H1F8zbxmK2\n"
    "rsuSDgTlco2c3fE5dQEq4I9eh0Q=\n"
    "-----END CERTIFICATE-----\n";
const char *const kKey = "-----BEGIN PRIVATE KEY-----\n"
                         "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgHlecFImUs3RitWNK\n"
                         "nGHKotRPN0qcFOMasU0boDR9ChmhRANCAASIlPgPc/9dcWpdAgYpQmhTh97sOjEu\n"
                         "53/n5GzyTYxu84NVlF0c6Nv7V3CxKDW1KCzMF3CUSSE5r33c+3Qpupda\n"
                         "-----END PRIVATE KEY-----\n";

void SendAll(int peer, const std::string &bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      break;
    sent += std::size_t(n);
  }
}

// Reads the client's command lines, up to and with "STARTTLS" (and not a byte
// further: the client's TLS start follows). False when the client closes or
// falls silent first.
bool AwaitStartTls(int peer) {
  std::string line;
  for (;;) {
    pollfd wait{peer, POLLIN, 0};
    if (poll(&wait, 1, kClientSilenceMs) <= 0)
      return false;
    char c;
    if (recv(peer, &c, 1, 0) != 1)
      return false;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (UpperCase(line) == "STARTTLS")
      return true;
    line.clear();
  }
}

// TLS on the connection, then the encrypted part of the input.
void ServeTls(int peer, const std::string &bytes) {
  // A client still waiting for the answer to STARTTLS (the input holds none)
  // starts no handshake: the connection ends instead of waiting for it.
  pollfd hello{peer, POLLIN, 0};
  if (poll(&hello, 1, kClientSilenceMs) <= 0) {
    close(peer);
    return;
  }
  QSslSocket tls;
  if (!tls.setSocketDescriptor(peer)) {
    close(peer);
    return;
  }
  tls.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
  tls.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  tls.startServerEncryption();
  if (tls.waitForEncrypted(5000)) {
    tls.write(bytes.data(), qint64(bytes.size()));
    while (tls.bytesToWrite() > 0 && tls.waitForBytesWritten(5000)) {
    }
    // TLS has no half-close: the client's commands are read until it falls
    // silent (it waits for a reply the input does not hold) or hangs up.
    while (tls.waitForReadyRead(kClientSilenceMs))
      tls.readAll();
  }
  tls.disconnectFromHost();
  if (tls.state() != QAbstractSocket::UnconnectedState)
    tls.waitForDisconnected(1000);
  tls.abort(); // closes the descriptor
}

// A one-connection-at-a-time server on 127.0.0.1 that sends the current
// input, shuts down its sending side and reads until the client hangs up.
class ScriptedServer {
public:
  ScriptedServer() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(m_listener, 4) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
      std::perror("scripted server");
      std::abort();
    }
    m_port = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach(); // lives as long as the process
  }
  int Port() const { return m_port; }
  void SetScript(std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_script = std::move(bytes);
  }

private:
  void Serve() {
    for (;;) {
      const int peer = accept(m_listener, nullptr, nullptr);
      if (peer < 0)
        continue;
      std::string script;
      {
        std::lock_guard lock(m_mutex);
        script = m_script;
      }
      const std::size_t mark = script.find(kTlsMark);
      SendAll(peer, script.substr(0, mark));
      if (mark != std::string::npos && AwaitStartTls(peer)) {
        ServeTls(peer, script.substr(mark + kTlsMark.size()));
        continue;
      }
      shutdown(peer, SHUT_WR);
      char buffer[4096];
      while (recv(peer, buffer, sizeof buffer, 0) > 0) {
      }
      close(peer);
    }
  }

  int m_listener = -1;
  int m_port = 0;
  std::mutex m_mutex;
  std::string m_script;
};

ScriptedServer *g_server = nullptr;

// Status readers look for the phrases in any letter case.
bool Contains(const std::string &text, const char *phrase) {
  return UpperCase(text).find(phrase) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  StartQtCore();
  g_server = new ScriptedServer;
  TSmtpTimings timings;
  timings.connectMs = 5000;
  timings.replyMs = 5000; // the server always closes, so no wait runs out
  timings.sliceMs = 10;
  TSmtpClient::SetDefaultTimings(timings);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The first byte chooses whether the client logs in.
  const bool login = size > 0 && (data[0] & 1);
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::string script = size > 0 ? input.substr(1) : input;
  g_server->SetScript(script);

  TMailMessage message;
  message.SetHeader(TMailMessage::hiFrom, "alerts@example.com");
  message.SetHeader(TMailMessage::hiSubject, "IBM alert");
  message.SetRecipientsText("me@example.com\r\nyou@example.com");
  message.SetBodyText("IBM: High Last Price at 105.5\r\n.\r\n");

  TSmtpClient client;
  client.SetHost("127.0.0.1");
  client.SetPort(g_server->Port());
  client.SetVerifyPeer(false);
  if (login) {
    client.SetUserName("me");
    client.SetPassword("secret");
  }
  std::vector<std::string> statuses;
  client.SetOnStatus([&](const std::string &text) { statuses.push_back(text); });
  bool accepted = false;
  try {
    accepted = client.Send(message);
  } catch (const ESmtpError &) {
  }

  const std::string where = "input: " + Shown(input);
  FUZZ_CHECK(!statuses.empty() && statuses.back() == "DISCONNECTED", where);
  int acceptedTexts = 0, disconnectedTexts = 0;
  for (const std::string &s : statuses) {
    acceptedTexts += Contains(s, "MESSAGE ACCEPTED");
    disconnectedTexts += Contains(s, "DISCONNECTED");
  }
  FUZZ_CHECK(acceptedTexts == (accepted ? 1 : 0), where);
  FUZZ_CHECK(disconnectedTexts == 1, where);
  // Over TLS a message is accepted only on the encrypted replies, and those
  // must hold the answer to DATA.
  const std::size_t mark = script.find(kTlsMark);
  const bool encrypted = std::any_of(statuses.begin(), statuses.end(), [](const std::string &s) {
    return s.rfind("TLS established", 0) == 0;
  });
  if (encrypted && accepted)
    FUZZ_CHECK(mark != std::string::npos &&
                   script.find("354", mark + kTlsMark.size()) != std::string::npos,
               where);
  return 0;
}
