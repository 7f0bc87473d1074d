// A quad of positioned, coloured, textured vertices in logical-screen clip space.
layout(std140) uniform VS_Globals {
    mat4 ViewProjectionMtx;
    mat4 WorldMtx;
};

in vec3 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD;

out vec4 v_color;
out vec2 v_uv;

void main()
{
    gl_Position = vec4(POSITION, 1.0) * WorldMtx * ViewProjectionMtx;
    v_color = COLOR;
    v_uv = TEXCOORD;
}
