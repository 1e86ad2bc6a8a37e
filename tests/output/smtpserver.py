#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the mail client's tests.

Prints the port it listens on as its first line, then serves until terminated. Each session is
written as one JSON record (logins tried, TLS, envelope, message bytes in base64) into
--records, one file per session.
"""
import argparse
import asyncio
import base64
import email
import email.header
import email.policy
import itertools
import json
import os
import re
import ssl
import sys

from aiosmtpd.smtp import MISSING, SMTP, AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--records", required=True)
parser.add_argument("--user", default="")
parser.add_argument("--password", default="")
parser.add_argument("--cert", default="")
parser.add_argument("--key", default="")
parser.add_argument("--cleartext-auth", action="store_true")
parser.add_argument("--refuse-rcpt", action="append", default=[])
parser.add_argument("--data-reply", default="250 OK", help="reply to the end of data; 'none' never answers")
parser.add_argument("--ehlo", default="", help="'final-auth' or 'long-auth' replace the EHLO reply")
parser.add_argument("--refuse-greeting", action="store_true")
parser.add_argument("--inject-after-starttls", action="store_true",
                    help="send a reply of its own in the same packet as the answer to STARTTLS")
parser.add_argument("--refuse-user", default="", help="AUTH LOGIN refuses this user name before asking the password")
args = parser.parse_args()

counter = itertools.count(1)
records = {}


def record_of(server):
    # One record per connection: STARTTLS gives the connection a new session object.
    key = id(server)
    if key not in records:
        records[key] = {"file": os.path.join(args.records, "session-%d.json" % next(counter)),
                        "logins": [], "tls": False, "mail_from": None, "rcpt_tried": [], "rcpt_tos": [],
                        "ehlo": [], "data": None, "unknown_commands": []}
    return records[key]


def save(server):
    rec = record_of(server)
    rec["tls"] = server.session.ssl is not None
    with open(rec["file"] + ".tmp", "w") as f:
        json.dump({k: v for k, v in rec.items() if k != "file"}, f)
    os.replace(rec["file"] + ".tmp", rec["file"])


def authenticator(server, session, envelope, mechanism, auth_data):
    login = auth_data.login.decode("utf-8", "replace") if isinstance(auth_data, LoginPassword) else ""
    password = auth_data.password.decode("utf-8", "replace") if isinstance(auth_data, LoginPassword) else ""
    ok = bool(args.user) and login == args.user and password == args.password
    record_of(server)["logins"].append({"login": login, "ok": ok})
    save(server)
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        record_of(server)["ehlo"].append(hostname)
        save(server)
        if args.ehlo == "final-auth":
            return ["250-localhost", "250 AUTH LOGIN PLAIN"]
        if args.ehlo == "long-auth":
            return ["250-localhost", "250-AUTH " + "X-MECHANISM-NAME " * 8 + "LOGIN", "250 HELP"]
        return responses

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if args.user and not session.authenticated:
            return "530 5.7.0 Authentication required"
        envelope.mail_from = address
        record_of(server)["mail_from"] = address
        save(server)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        record_of(server)["rcpt_tried"].append(address)
        save(server)
        if address in args.refuse_rcpt:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        record_of(server)["rcpt_tos"].append(address)
        save(server)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or b""
        record_of(server)["data"] = base64.b64encode(raw).decode("ascii")
        record_of(server)["parsed"] = parsed(raw)
        save(server)
        if args.data_reply == "none":
            await asyncio.sleep(3600)
        return args.data_reply


def parsed(raw):
    """The message as a standard mail reader sees it: header texts, body and attachments."""
    try:
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        out = {"headers": [[k, str(v)] for k, v in msg.items()], "body": None, "attachments": []}
        # Each header as a plain reader of RFC 2047 text reads it, unfolded, without the address
        # parsing of the standard policy.
        plain = email.message_from_bytes(raw, policy=email.policy.compat32)
        out["texts"] = [[k, str(email.header.make_header(email.header.decode_header(re.sub(r"\r?\n(?=[ \t])", "", v))))]
                        for k, v in plain.items()]
        for part in msg.iter_parts():
            if part.get_filename() is None:
                out["body"] = part.get_content()
            else:
                out["attachments"].append({"filename": part.get_filename(),
                                           "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii")})
        return out
    except Exception as e:  # a broken message is a finding of the test, not a server failure
        return {"error": str(e)}


class RecordingSMTP(SMTP):
    """Records the commands the server did not recognise (a password sent as a command shows here)."""

    async def push(self, status):
        if args.inject_after_starttls and isinstance(status, str) and status.startswith("220") \
                and self.session is not None and self.session.ssl is None and self.session.host_name:
            status += "\r\n250 injected"
        if isinstance(status, str) and status.startswith('500 Error: command "'):
            record_of(self)["unknown_commands"].append(status.split('"')[1])
            save(self)
        await super().push(status)


class RefusingUserHandler(Handler):
    """AUTH LOGIN that can refuse the user name before the password is asked for."""

    async def auth_LOGIN(self, server, auth_args):
        login = await server.challenge_auth("User Name\x00")
        if login is MISSING:
            return AuthResult(success=False)
        login = login.decode("utf-8", "replace")
        if login == args.refuse_user:
            record_of(server)["logins"].append({"login": login, "ok": False, "password_asked": False})
            save(server)
            return AuthResult(success=False, handled=False, message="535 5.7.8 Unknown user")
        password = await server.challenge_auth("Password\x00")
        if password is MISSING:
            return AuthResult(success=False)
        return authenticator(server, server.session, server.envelope, "LOGIN",
                             LoginPassword(login.encode("utf-8"), password))


async def refuse(reader, writer):
    writer.write(b"554 No SMTP service here\r\n")
    await writer.drain()
    writer.close()


async def main():
    loop = asyncio.get_running_loop()
    if args.refuse_greeting:
        server = await asyncio.start_server(refuse, "127.0.0.1", 0)
    else:
        context = None
        if args.cert:
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.cert, args.key)
        handler = RefusingUserHandler() if args.refuse_user else Handler()

        def factory():
            return RecordingSMTP(handler, hostname="localhost", tls_context=context, authenticator=authenticator,
                        auth_require_tls=not args.cleartext_auth, decode_data=False,
                        data_size_limit=64 * 1024 * 1024)

        server = await loop.create_server(factory, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
