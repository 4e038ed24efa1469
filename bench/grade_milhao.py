#!/usr/bin/env python3
"""The grid over a million invoices: loads 1 000 000 synthetic rows with LOAD DATA into
a CadXML made by the archive layer, then times, through the archive layer
(queltra-cli buscar), the grid's first page, one search, and each search by issuer,
recipient, emission date and total, alone and combined (first page). Each is timed as
a whole command (start, connect, query, print), best of three.

The rows reach CadXML as an import's would: CadNome, the table of the issuers' and
recipients' names that a search by part of a name reads first, is filled by CadXML's
triggers as LOAD DATA stores them. Names that most rows carry, that a few carry, and
that match thousands of parties are each timed, alone and with the other criteria.

Then searches that every row matches are read to their end, as `buscar` reads them a
thousand rows a page: each page is timed by the arrival of its last line on the
command's output (it flushes each page), so the first page (start and connection
included), the second and the last come from one run. A page costs its own rows, so
the last should take no longer than the first.

usage: grade_milhao.py QUELTRA_CLI [N] [SEARCH_TEXT]
Needs QUELTRA_DB_HOST, QUELTRA_DB_PORT, QUELTRA_DB_USER, QUELTRA_DB_PASSWORD.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def mariadb(args, banco=None):
    cmd = ["mariadb", "--no-defaults", "--local-infile=1", "-h", os.environ["QUELTRA_DB_HOST"],
           "-P", os.environ["QUELTRA_DB_PORT"], "-u", os.environ.get("QUELTRA_DB_USER", "root"),
           "-p" + os.environ["QUELTRA_DB_PASSWORD"]]
    if banco:
        cmd.append(banco)
    return subprocess.run(cmd + args, check=True, capture_output=True, text=True)


def ambiente_cli(pasta, banco):
    """Writes the configuration queltra-cli reads (sys.txt, banco.txt) into pasta, for
    database banco on the server of the environment; returns the environment to run
    queltra-cli with."""
    with open(os.path.join(pasta, "sys.txt"), "w") as f:
        f.write(os.environ["QUELTRA_DB_HOST"] + "\n")
    with open(os.path.join(pasta, "banco.txt"), "w") as f:
        f.write(banco + "\n")
    return dict(os.environ, QUELTRA_BKP=pasta,
                QUELTRA_MYSQL_PORT=os.environ["QUELTRA_DB_PORT"],
                QUELTRA_MYSQL_PASSWORD=os.environ["QUELTRA_DB_PASSWORD"])


def main():
    cli = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    busca = sys.argv[3] if len(sys.argv) > 3 else "12345"
    banco = "queltra_bench_grade"
    with tempfile.TemporaryDirectory(prefix="queltra-grade-") as trabalho:
        env = ambiente_cli(trabalho, banco)

        def buscar(args):
            inicio = time.monotonic()
            p = subprocess.run([cli, "buscar"] + args, env=env, capture_output=True, text=True)
            tempo = time.monotonic() - inicio
            if p.returncode != 0:
                sys.exit("buscar failed: " + p.stderr)
            return tempo, p.stdout.count("\n")

        def paginas(args, pagina=1000):
            """Reads every page of `buscar args`; the seconds each page of `pagina` lines took."""
            inicio = time.monotonic()
            p = subprocess.Popen([cli, "buscar"] + args, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, bufsize=0)
            linhas, marcas = 0, [inicio]
            while True:
                bloco = p.stdout.read(65536)
                if not bloco:
                    break
                linhas += bloco.count(b"\n")
                while linhas >= pagina * len(marcas):
                    marcas.append(time.monotonic())
            erro = p.stderr.read()
            if p.wait() != 0:
                sys.exit("buscar failed: " + erro.decode(errors="replace"))
            if linhas % pagina:
                marcas.append(time.monotonic())
            return linhas, [b - a for a, b in zip(marcas, marcas[1:])]

        mariadb(["-e", "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s" % (banco, banco)])
        buscar(["--todas", "--pagina", "1"])  # the archive layer creates the table
        dados = os.path.join(trabalho, "linhas.tsv")
        with open(dados, "w") as f:
            for i in range(n):
                # Numbers repeat across issuers, as in a real multi-company archive.
                numero = (i * 7919) % 900000 + 1
                emitente = 34128745000152 + i % 500
                chave = "35%04d%014d55001%09d1%08d" % (1801 + i % 12, emitente, numero, i)
                # 20 000 recipients, CNPJs and CPFs; emission spread over 2018 and 2019
                # with the time of day; totals from cents to about a hundred thousand.
                d = (i * 104729) % 20000
                dest = "%014d" % (10000000000000 + d * 7919) if d % 3 else "%011d" % (10000000000 + d * 31)
                dia = (i * 37) % 730
                dh = "%04d-%02d-%02d %02d:%02d:%02d" % (2018 + dia // 365, (dia % 365) // 31 % 12 + 1,
                                                        dia % 28 + 1, i % 24, i % 60, (i * 7) % 60)
                valor = "%d.%02d" % ((i * 7907) % 100000, i % 100)
                f.write("%s\tx\t%s\t%s\t%s\t%d\t%d\tEMPRESA %d COMERCIO LTDA\t%s\tCLIENTE %d DA SILVA\t%s\t%s\n"
                        % (chave, chave[0:2], chave[2:6], chave[6:19], numero, emitente, i % 500,
                           dest, d, dh, valor))
        inicio = time.monotonic()
        mariadb(["-e", "LOAD DATA LOCAL INFILE '%s' INTO TABLE CadXML "
                 "(Chave, ArqXML, UF, AnoMes, CNPJ, NumNota, EmitCNPJ, EmitNome, DestDoc, DestNome, "
                 "DhEmi, VNF)" % dados], banco=banco)
        carga = time.monotonic() - inicio
        total = int(mariadb(["-N", "-e", "SELECT COUNT(*) FROM CadXML"], banco=banco).stdout)
        print("%d linhas carregadas em %.1f s" % (total, carga))
        nomes = mariadb(["-N", "-e", "SELECT Papel, COUNT(*) FROM CadNome GROUP BY Papel ORDER BY Papel"],
                        banco=banco).stdout.split()
        print("nomes em CadNome: " + ", ".join("%s %s" % (nomes[i], nomes[i + 1]) for i in range(0, len(nomes), 2)))
        consultas = [
            ("primeira página da grade", ["--todas"]),
            ("busca '%s'" % busca, [busca]),
            ("emitente CNPJ", ["--emitente", "34128745000199"]),
            ("emitente início do CNPJ", ["--emitente", "3412874500019"]),
            ("emitente parte do nome", ["--emitente", "EMPRESA 77 "]),
            ("destinatário CNPJ", ["--destinatario", "%014d" % (10000000000000 + 1 * 7919)]),
            ("destinatário CPF", ["--destinatario", "%011d" % (10000000000 + 3 * 31)]),
            ("destinatário parte do nome", ["--destinatario", "CLIENTE 1234 "]),
            ("de (um dia)", ["--de", "2019-03-05", "--ate", "2019-03-05"]),
            ("de/até (um mês)", ["--de", "2018-05-01", "--ate", "2018-05-31"]),
            ("de (desde)", ["--de", "2019-06-01"]),
            ("valor mínimo (raro)", ["--valor-min", "99990"]),
            ("valor entre (comum)", ["--valor-min", "100", "--valor-max", "50000"]),
            ("emitente + de/até", ["--emitente", "34128745000199", "--de", "2018-05-01", "--ate", "2018-05-31"]),
            ("destinatário + valor", ["--destinatario", "CLIENTE 1234 ", "--valor-min", "1000"]),
            ("de/até + valor", ["--de", "2018-05-01", "--ate", "2018-05-31", "--valor-min", "90000"]),
            ("texto + emitente", [busca, "--emitente", "34128745000199"]),
            # 111 issuers (a fifth of the rows); every issuer; 1 111 recipients (one row
            # in 18); every recipient (too many names for a list: LIKE alone).
            ("emitente nome de muitos", ["--emitente", "EMPRESA 1"]),
            ("emitente nome de todos", ["--emitente", "comercio"]),
            ("destinatário nome de muitos", ["--destinatario", "cliente 12"]),
            ("destinatário nome de todos", ["--destinatario", "silva"]),
            ("emitente nome + de/até", ["--emitente", "EMPRESA 77 ", "--de", "2018-05-01", "--ate", "2018-05-31"]),
            ("emitente nome de todos + um dia", ["--emitente", "comercio", "--de", "2019-03-05", "--ate", "2019-03-05"]),
            ("destinatário nome de muitos + um dia",
             ["--destinatario", "cliente 12", "--de", "2019-03-05", "--ate", "2019-03-05"]),
            ("destinatário nome de todos + valor raro", ["--destinatario", "silva", "--valor-min", "99990"]),
            ("emitente nome + destinatário nome", ["--emitente", "EMPRESA 77 ", "--destinatario", "cliente 1"]),
            ("texto + destinatário nome", [busca, "--destinatario", "cliente 12"]),
        ]
        print("%-40s %8s %8s  %s" % ("consulta (primeira página)", "melhor", "linhas", "3 tempos"))
        for nome, args in [(n, a + ["--pagina", "256"]) for n, a in consultas]:
            tempos = [buscar(args) for _ in range(3)]
            melhor = min(t for t, _ in tempos)
            print("%-40s %6.3f s %8d  %s"
                  % (nome, melhor, tempos[0][1], ", ".join("%.3f" % t for t, _ in tempos)))
        # Every key is of state 35, every issuer's CNPJ starts 34128745, every name holds
        # COMERCIO and SILVA.
        todas = [
            ("busca '35'", ["35"]),
            ("grade (--todas)", ["--todas"]),
            ("texto + de", ["35", "--de", "2000-01-01"]),
            ("emitente início do CNPJ de todos", ["--emitente", "34128745"]),
            ("valor desde zero", ["--valor-min", "0"]),
            ("emitente nome de todos", ["--emitente", "comercio"]),
            ("destinatário nome de todos", ["--destinatario", "silva"]),
        ]
        print("\n%-40s %8s %8s %8s %8s %8s %8s %8s %7s" % ("todas as páginas (1 000 linhas)", "linhas", "total",
                                                         "1ª", "2ª", "mediana", "última", "máxima", "últ/1ª"))
        for nome, args in todas:
            linhas, tempos = paginas(args)
            print("%-40s %8d %6.1f s %6.3f s %6.3f s %6.3f s %6.3f s %6.3f s %7.2f"
                  % (nome, linhas, sum(tempos), tempos[0], tempos[1] if len(tempos) > 1 else 0,
                     statistics.median(tempos), tempos[-1], max(tempos), tempos[-1] / tempos[0]))
        mariadb(["-e", "DROP DATABASE IF EXISTS %s" % banco])


if __name__ == "__main__":
    main()
