#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 that answers slowly or at length, for the mail client's limits.

Prints the port it listens on as its first line, then serves until terminated. The greeting and
the EHLO reply get --lines continuation lines of --line-bytes filler each, one every --interval
seconds, before their final line; every other command is taken at once. The whole run is bounded
by --lifetime seconds, so a client that never gives up cannot hold the test longer than that.
Appends one line per event ("connected", "mail", "message", "closed") to --events.
"""
import argparse
import asyncio
import sys

parser = argparse.ArgumentParser()
parser.add_argument("--events", required=True)
parser.add_argument("--slow", choices=["greeting", "ehlo"], required=True)
parser.add_argument("--lines", type=int, default=0)
parser.add_argument("--line-bytes", type=int, default=8)
parser.add_argument("--interval", type=float, default=0.0)
parser.add_argument("--lifetime", type=float, default=60.0)
args = parser.parse_args()


def event(text):
    with open(args.events, "a") as f:
        f.write(text + "\n")


async def reply(writer, code, slow):
    if slow:
        filler = "x" * args.line_bytes
        for _ in range(args.lines):
            writer.write(("%s-%s\r\n" % (code, filler)).encode())
            await writer.drain()
            if args.interval:
                await asyncio.sleep(args.interval)
    writer.write(("%s ready\r\n" % code).encode())
    await writer.drain()


async def serve(reader, writer):
    event("connected")
    try:
        await reply(writer, "220", args.slow == "greeting")
        while True:
            line = await reader.readline()
            if not line:
                break
            command = line.strip().upper()
            if command.startswith(b"EHLO"):
                await reply(writer, "250", args.slow == "ehlo")
            elif command.startswith(b"MAIL"):
                event("mail")
                await reply(writer, "250", False)
            elif command == b"DATA":
                await reply(writer, "354", False)
                while (await reader.readline()) not in (b".\r\n", b""):
                    pass
                event("message")
                await reply(writer, "250", False)
            elif command == b"QUIT":
                await reply(writer, "221", False)
                break
            else:
                await reply(writer, "250", False)
    except (ConnectionError, asyncio.IncompleteReadError):
        pass
    finally:
        event("closed")
        writer.close()


async def main():
    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await asyncio.sleep(args.lifetime)


asyncio.run(main())
sys.exit(0)
