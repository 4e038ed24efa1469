#!/usr/bin/env python3
"""Import speed: 5 000 invoice files (~15 KB each, distinct keys) into an empty CadXML,
three ways in one run: the archive layer in the window's mode (stop at the first
failure), queltra-cli importar (go on after failures), and a naive replay through the
mariadb client of one SELECT and one INSERT per file. Prints files/s and the ratios.

usage: importacao.py QUELTRA_CLI [N]
Needs the server of scripts/db: QUELTRA_DB_HOST, QUELTRA_DB_PORT, QUELTRA_DB_USER,
QUELTRA_DB_PASSWORD in the environment (as `scripts/db env` prints them).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(ROOT, "tests/data/nfe/35180834128745000152550010000476051695511860-nfe.xml")


def mariadb(args, entrada=None, banco=None):
    cmd = ["mariadb", "--no-defaults", "-h", os.environ["QUELTRA_DB_HOST"],
           "-P", os.environ["QUELTRA_DB_PORT"], "-u", os.environ.get("QUELTRA_DB_USER", "root"),
           "-p" + os.environ["QUELTRA_DB_PASSWORD"], "--max-allowed-packet=64M"]
    if banco:
        cmd.append(banco)
    return subprocess.run(cmd + args, input=entrada, check=True, capture_output=True)


def ambiente_do_cli(trabalho, banco):
    """The environment queltra-cli is run in: the configuration every way reads, sys.txt
    and banco.txt in the fallback folder, made in `trabalho`."""
    bkp = os.path.join(trabalho, "bkp")
    os.mkdir(bkp)
    with open(os.path.join(bkp, "sys.txt"), "w") as f:
        f.write(os.environ["QUELTRA_DB_HOST"] + "\n")
    with open(os.path.join(bkp, "banco.txt"), "w") as f:
        f.write(banco + "\n")
    return dict(os.environ, QUELTRA_BKP=bkp, QUELTRA_MYSQL_PORT=os.environ["QUELTRA_DB_PORT"],
                QUELTRA_MYSQL_PASSWORD=os.environ["QUELTRA_DB_PASSWORD"])


def main():
    cli = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    banco = "queltra_bench_importacao"
    trabalho = tempfile.mkdtemp(prefix="queltra-bench-")
    try:
        pasta = os.path.join(trabalho, "notas")
        os.mkdir(pasta)
        with open(FIXTURE, "rb") as f:
            conteudo = f.read()
        chaves = []
        for i in range(n):
            # State 35, 1808, a fixed CNPJ, model 55, series 1, number i, code i.
            chave = "351808341287450001525500100%08d1%08d" % (i, i)
            chaves.append(chave)
            with open(os.path.join(pasta, chave + "-nfe.xml"), "wb") as f:
                f.write(conteudo)

        env = ambiente_do_cli(trabalho, banco)

        def recriar():
            mariadb(["-e", "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s" % (banco, banco)])

        def contar():
            saida = mariadb(["-N", "-e", "SELECT COUNT(*) FROM CadXML"], banco=banco).stdout
            return int(saida.strip())

        resultados = {}
        for nome, extra in (("janela (--parar-no-erro)", ["--parar-no-erro"]),
                            ("queltra-cli importar", [])):
            recriar()
            inicio = time.monotonic()
            p = subprocess.run([cli, "importar", pasta] + extra, env=env, capture_output=True,
                               text=True)
            tempo = time.monotonic() - inicio
            if p.returncode != 0 or contar() != n:
                sys.exit("%s failed: %s %s" % (nome, p.stdout, p.stderr[-2000:]))
            resultados[nome] = tempo

        # The naive replay: what the window did, statement by statement, without parsing.
        recriar()
        # The table as the archive creates it, so only the way of writing differs.
        subprocess.run([cli, "buscar", "--todas", "--pagina", "1"], env=env, check=True,
                       capture_output=True)
        linhas = []
        for chave in chaves:
            with open(os.path.join(pasta, chave + "-nfe.xml"), "rb") as f:
                dados = f.read()
            linhas.append("SELECT * FROM CadXML where chave='%s';" % chave)
            linhas.append("INSERT INTO CadXML (Chave, ArqXML, UF, AnoMes, CNPJ, NumNota) VALUES "
                          "('%s', 0x%s, %d, %d, '%s', %d);" % (chave, dados.hex(), int(chave[0:2]),
                                                                int(chave[2:6]), chave[6:19],
                                                                int(chave[26:34])))
        script = ("\n".join(linhas) + "\n").encode()
        inicio = time.monotonic()
        mariadb([], entrada=script, banco=banco)
        resultados["replay ingênuo (mariadb)"] = time.monotonic() - inicio
        if contar() != n:
            sys.exit("naive replay stored %d rows" % contar())

        ingenuo = n / resultados["replay ingênuo (mariadb)"]
        print("%d arquivos de %d bytes" % (n, len(conteudo)))
        for nome, tempo in resultados.items():
            print("%-28s %7.2f s %8.0f arquivos/s  %.2fx o replay ingênuo"
                  % (nome, tempo, n / tempo, (n / tempo) / ingenuo))
        mariadb(["-e", "DROP DATABASE IF EXISTS %s" % banco])
    finally:
        shutil.rmtree(trabalho, ignore_errors=True)


if __name__ == "__main__":
    main()
